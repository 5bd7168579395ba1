#pragma once

#include "engine/core/Clock.h"
#include "engine/task/Waiter.h"

namespace engine {

// co_await Delay(seconds, clock): resumes at the first Update phase at which that much time
// of the clock has passed since the wait began. Zero or less continues inline.
class DelayAwaiter : public Waiter {
public:
    DelayAwaiter(double seconds, Clock clock);
    bool await_ready() const noexcept { return seconds_ <= 0; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}

protected:
    bool IsReady() override;

private:
    double Now() const;

    double seconds_;
    Clock clock_;
    double due_ = 0;
};

}  // namespace engine
