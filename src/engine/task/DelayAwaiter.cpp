#include "engine/task/DelayAwaiter.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Fixed deltas summed in floating point land a hair short of round durations.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

DelayAwaiter::DelayAwaiter(double seconds, Clock clock) : seconds_(seconds), clock_(clock) {
    if (std::isnan(seconds)) throw std::invalid_argument("delay is not a number");
}

double DelayAwaiter::Now() const {
    const Time& t = Scene::Current().GetTime();
    return clock_ == Clock::Game ? t.TimeSinceStart() : t.RealTimeSinceStart();
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
    due_ = Now() + seconds_;
    Suspend(h, Point::Update);
}

bool DelayAwaiter::IsReady() { return Now() + kTimeEpsilon >= due_; }

}  // namespace engine
