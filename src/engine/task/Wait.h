#pragma once

#include <functional>

#include "engine/core/Clock.h"
#include "engine/task/AsyncOperationAwaiter.h"
#include "engine/task/DelayAwaiter.h"
#include "engine/task/FrameAwaiter.h"
#include "engine/task/WaitUntilAwaiter.h"

namespace engine {

// The waits a Task can co_await. Resume points are documented on TaskScheduler.

// The Update phase of the next frame.
inline FrameAwaiter NextFrame() { return FrameAwaiter(Waiter::Point::Update); }
// The EndOfFrame phase of this frame (of the next one when already at or past it).
inline FrameAwaiter EndOfFrame() { return FrameAwaiter(Waiter::Point::EndOfFrame); }
// Seconds of game time (scaled) or real time.
inline DelayAwaiter Delay(double seconds, Clock clock = Clock::Game) { return DelayAwaiter(seconds, clock); }
inline DelayAwaiter DelayMs(int milliseconds, Clock clock = Clock::Game) {
    return DelayAwaiter(milliseconds / 1000.0, clock);
}
// Checked now, then once per frame at the Update phase.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) { return WaitUntilAwaiter(std::move(predicate)); }

}  // namespace engine
