#pragma once

#include <functional>

#include "engine/core/Clock.h"
#include "engine/task/AsyncOperationAwaiter.h"
#include "engine/task/DelayAwaiter.h"
#include "engine/task/FrameAwaiter.h"
#include "engine/task/WaitUntilAwaiter.h"

namespace engine {

// The waits a Task can co_await. Resume points are documented on TaskScheduler.
//
// g++ 12 destroys a lambda temporary written inside a co_await expression twice when the
// lambda captures something with a destructor (a Ref, a shared_ptr, a string). Name such a
// predicate first; lambdas that capture only references or plain values are safe inline:
//
//   auto loaded = WaitUntil([self] { return self->ready; });
//   co_await loaded;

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
