#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
class FieldVisitor;
}

namespace moxly {

// One frame-by-frame animation, set in the editor.
class ZDataSpriteAni {
public:
    std::int32_t FrameRate = 0;  // frames per second
    bool IsLoop = false;
    std::vector<engine::Ref<engine::Sprite>> Sprites;

    void Fields(engine::FieldVisitor& v);

    // The clock the animations follow: game time in seconds.
    static float Now();
    // Seconds per frame: 1 / FrameRate; a rate of 0 or below never moves on (infinite).
    float FrameGap() const;
    // floor(elapsed / gap) for elapsed >= 0, 0 when the gap is infinite, at most INT32_MAX.
    static std::int32_t FrameIndex(float elapsed, float gap);
    // Whether the picture target is set; an unset one is logged the first time only, with
    // `reported` remembering it for the animating component.
    static bool TargetSet(bool isSet, bool& reported, const engine::Component& owner, const char* what);
};

}  // namespace moxly
