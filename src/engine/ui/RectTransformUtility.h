#pragma once

#include <array>

#include "engine/core/Node.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Ray.h"

namespace engine {

// Rectangle maths on nodes. A camera of nullptr means screen space: world space is screen
// pixels and the pointer looks along +z. A rectangle under an overlay canvas is always treated
// in screen space, whatever camera the caller passes, so callers may hand the main camera in.
class RectTransformUtility {
public:
    // Corners in world space: bottom left, top left, top right, bottom right.
    static std::array<Vec3, 4> WorldCorners(const Node& rect);
    // Axis-aligned bounds of the world corners (x, y only).
    static Rect WorldRect(const Node& rect);

    static Ray ScreenPointToRay(const Camera* cam, Vec2 screen);
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);

    // False (and the output untouched) when the pointer's ray misses the rectangle's plane:
    // parallel to it (a card turned edge-on) or behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 screen, const Camera* cam, Vec3& world);
    // The local point is relative to the pivot, in the rectangle's own units.
    static bool ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screen, const Camera* cam, Vec2& local);
    static bool RectangleContainsScreenPoint(const Node& rect, Vec2 screen, const Camera* cam);

    // Where the rectangle's centre is on the screen, seen by its canvas's camera (for
    // automation clicking a node).
    static Vec2 ScreenCenterOf(const Node& rect);

    // The camera that actually applies to the rectangle (nullptr under an overlay canvas).
    static const Camera* EffectiveCamera(const Node& rect, const Camera* cam);
};

}  // namespace engine
