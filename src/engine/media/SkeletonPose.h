#pragma once

#include <vector>

#include "engine/assets/SkeletonData.h"
#include "engine/core/Rect.h"
#include "engine/media/AnimationState.h"

namespace engine {

// How our skeleton stand-in draws a character: its picture in two parts, the body (the picture
// below the head, reaching a little under it) and the head (the top of the picture) over it, each
// moved a little by what the tracks play:
// "breath" or "idle" lifts the body, "blink" or "eye" squashes the head at the end of each
// loop, "talk", "speak" or "say" bobs the head; any other animation sways the head. At rest the
// head covers its own place exactly, so the character looks like its picture.
struct SkeletonPose {
    struct Part {
        Rect source;  // texture pixels, from the top-left corner
        Rect place;   // picture pixels from the picture's bottom-left corner, y up
    };

    static constexpr float kHeadShare = 0.4f;  // of the picture's height
    static constexpr float kOverlap = 0.03f;   // of the body under the head, so no gap opens when it moves
    static constexpr float kMargin = 0.05f;    // room for the motions around the picture, per side

    std::vector<Part> parts;

    // Nothing for data without a picture.
    static SkeletonPose Of(const SkeletonData& data, const AnimationState& state);
};

}  // namespace engine
