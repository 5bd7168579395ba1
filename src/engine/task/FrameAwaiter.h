#pragma once

#include "engine/task/Waiter.h"

namespace engine {

// co_await NextFrame() / EndOfFrame(). Never complete at once: they always wait for their point.
class FrameAwaiter : public Waiter {
public:
    explicit FrameAwaiter(Point point) : which_(point) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { Suspend(h, which_); }
    void await_resume() const noexcept {}

private:
    Point which_;
};

}  // namespace engine
