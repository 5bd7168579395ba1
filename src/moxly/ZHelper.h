#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/EnumDescriptions.h"
#include "engine/core/Node.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec2Int.h"
#include "engine/core/Vec3.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTriggerEntry.h"

namespace engine {
class Camera;
class CanvasGroup;
class Graphic;
}

namespace moxly {

// Static helpers of the framework.
class ZHelper {
public:
    ZHelper() = delete;

    static constexpr const char* DesStr = "Destroyed";

    // Renames the object "Destroyed" and asks for its destruction (after this frame's updates).
    // An absent or already destroyed object is ignored.
    static void Destroy(engine::Node* obj);
    static void Destroy(const engine::Ref<engine::Node>& obj) { Destroy(obj.Get()); }

    // A new trigger entry of the given kind holding exactly `action`; the caller appends it.
    static engine::EventTriggerEntry EventEntry(engine::EventTriggerType eventID, engine::EventTriggerEntry::Callback action);

    // Depth-first, each node before its children; the child count is read again at every step.
    static void Traverse(engine::Node* parent, const std::function<void(engine::Node&)>& dofunc);

    // --- projections (screen points in pixels from the bottom left). An absent camera or
    // rectangle where one is needed throws NullReferenceError.

    // Where cam's ray through the screen point meets the plane y = planeY, moved by
    // camReal's position minus cam's when camReal is present; a ray along the plane logs
    // "Can't get point" and gives (0, 0, 0).
    static engine::Vec3 ScreenPointToPlanePoint(const engine::Camera* cam, engine::Vec2 screenPos, float planeY,
                                                const engine::Camera* camReal = nullptr);
    // The world point on the plane z = planeZ under a screen point, for a camera looking along
    // z. A view of no height (the plane through the camera, an orthographic size of 0) gives
    // the camera's own x and y.
    static engine::Vec3 ScreenPointToPlanePoint2D(const engine::Camera* cam, engine::Vec2 screenPos, float planeZ);
    // A screen point on refRect, where refRect shows a picture of the whole screen, to the
    // screen point it stands for. A rectangle of no height shows nothing: the screen's centre.
    static engine::Vec2 ScreenPointTransToRect(engine::Vec2 pos, const engine::Node* refRect,
                                               const engine::Camera* cam);
    // The inverse of ScreenPointTransToRect.
    static engine::Vec2 ScreenPointTransFromRect(engine::Vec2 pos, const engine::Node* refRect,
                                                 const engine::Camera* cam);
    // The world x, y for the centre of the popup rtransTarget so that it hangs under
    // rtransRef, flipped to stay on the screen; "No Canvas" and (0, 0) when rtransRef is not
    // under a canvas.
    static engine::Vec2 GetFixedWorldPosition(const engine::Node* rtransRef, const engine::Node* rtransTarget);

    // One frame's step (game time) of now toward target.
    static float LinearToTarget(float now, float target, float speedPerSecond);

    // A piecewise linear ramp: colors[i] at cpercents[i] (ascending). Empty lists log
    // "Wrong Color List!"; a colour the ramp needs but colors lacks, or empty lists, throw
    // std::out_of_range.
    static engine::Color ColorByPercent(float nowP, std::span<const float> cpercents,
                                        std::span<const engine::Color> colors);

    // Neighbour of a hexagonal cell: rows run along y, odd rows shifted half a cell toward +x;
    // direction 1..6 clockwise from upper right, anything else gives the cell itself.
    static engine::Vec2Int HexCellChange(engine::Vec2Int startCell, int direction);

    // The next unique number (1000001 first); safe from any thread.
    static std::int32_t GUID();

    // The member's description (EnumDescriptions), else its name (FieldEnumNames); the number
    // for a value that is no named member.
    template <class E>
        requires std::is_enum_v<E> && requires { engine::FieldEnumNames<E>::Values; }
    static std::string GetEnumDes(E enumValue) {
        for (const auto& [value, name] : engine::FieldEnumNames<E>::Values) {
            if (value != enumValue) continue;
            if constexpr (engine::DescribedEnum<E>) {
                for (const auto& [described, text] : engine::EnumDescriptions<E>::Values) {
                    if (described == enumValue) return text;
                }
            }
            return name;
        }
        return std::to_string(static_cast<std::underlying_type_t<E>>(enumValue));
    }

    // Sets the simulation speed of every particle system on the node or below it that is
    // active in the hierarchy. Throws NullReferenceError for an absent node.
    static void ParticleSetSpeed(engine::Node* particleRoot, float speed);
    static void ParticleSetSpeed(const engine::Ref<engine::Node>& particleRoot, float speed) {
        ParticleSetSpeed(particleRoot.Get(), speed);
    }

    // --- fades over ZMgrUI's TweenDuration on game time. Each first kills the tweens of its
    // target without completing them. An absent target, or no ZMgrUI, throws
    // NullReferenceError.

    // Alpha to 0, then the group's node is deactivated.
    static engine::Tween FadeOutCGroup(engine::CanvasGroup* cgroup);
    // Activates the group's node (from alpha 0 when the node itself was inactive) and fades to
    // alpha 1; isDirect makes it a tween of no length.
    static engine::Tween FadeInCGroup(engine::CanvasGroup* cgroup, bool isDirect = false);
    // The same on the alpha of a graphic's colour (red, green and blue stay).
    static engine::Tween FadeOutUIGraphic(engine::Graphic* graphic);
    static engine::Tween FadeInUIGraphic(engine::Graphic* graphic, bool isDirect = false);

    // Standard Base64 (RFC 4648, padded) of the text's bytes.
    static std::string Base64Encode(std::string_view str);
    // Decodes standard Base64 (white space ignored) and reads the bytes as UTF-8, invalid
    // sequences becoming U+FFFD. Text that is not Base64 throws engine::FormatError.
    static std::string Base64Decode(std::string_view str);

private:
    static std::atomic<std::int32_t> guidCount;
};

}  // namespace moxly
