#pragma once

#include <exception>
#include <functional>

#include "engine/task/Waiter.h"

namespace engine {

// co_await WaitUntil(pred): continues inline when pred() holds already, otherwise checks it
// once per frame at the Update phase. What pred throws is rethrown in the awaiting task.
class WaitUntilAwaiter : public Waiter {
public:
    explicit WaitUntilAwaiter(std::function<bool()> pred);
    bool await_ready() { return predicate_(); }
    void await_suspend(std::coroutine_handle<> h) { Suspend(h, Point::Update); }
    void await_resume() const {
        if (error_) std::rethrow_exception(error_);
    }

protected:
    bool IsReady() override;

private:
    std::function<bool()> predicate_;
    std::exception_ptr error_;
};

}  // namespace engine
