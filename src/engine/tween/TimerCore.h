#pragma once

#include "engine/tween/TweenCore.h"

namespace engine {

// A tween without a value: a delayed call, or an interval that callbacks hang on.
class TimerCore final : public TweenCore {
public:
    explicit TimerCore(double duration) : TweenCore(duration) {}

protected:
    void Render(double) override {}
};

}  // namespace engine
