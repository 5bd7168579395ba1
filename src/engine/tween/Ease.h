#pragma once

namespace engine {

// Easing curves. Tweens use OutQuad unless told otherwise.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased progress for t in [0, 1]; exactly 0 at t <= 0 and exactly 1 at t >= 1. Back and
// elastic curves leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
