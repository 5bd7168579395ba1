/*
 * Advances the game and real clocks once per frame, treating a negative, NaN or infinite delta as
 * zero while still counting the frame.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

void Time::Advance(double realDelta) {
    if (!(realDelta >= 0) || !std::isfinite(realDelta)) realDelta = 0;
    unscaledDelta_ = static_cast<float>(realDelta);
    // With the default cap, a 0.5 s frame at scale 2 gives 1/3 * 2, about 0.667.
    delta_ = std::min(unscaledDelta_, maxDelta_) * timeScale_;
    realTime_ += realDelta;
    time_ += delta_;
    ++frame_;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) throw std::invalid_argument("time scale must be a finite value >= 0");
    timeScale_ = scale;
}

Time& Time::Current() { return Scene::Current().GetTime(); }

}  // namespace engine
