/*
 * Lets a coroutine co_await a Ref to an AsyncOperation. A finished operation continues inline;
 * otherwise the coroutine is suspended at the Update point and IsReady is polled there until the
 * operation is done.
 */
#pragma once

#include <concepts>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Ref.h"
#include "engine/task/AsyncOperation.h"
#include "engine/task/Waiter.h"

namespace engine {

// co_await on a Ref to an AsyncOperation (or a subclass): see AsyncOperation.
template <class Op>
class AsyncOperationAwaiter : public Waiter {
public:
    explicit AsyncOperationAwaiter(Ref<Op> op) : op_(std::move(op)) {
        // Refused here once, so the methods below can dereference op_ without a test.
        if (!op_.Get()) throw NullReferenceError("awaiting a null asynchronous operation");
    }
    bool await_ready() const { return op_.Get()->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) { Suspend(h, Point::Update); }
    Ref<Op> await_resume() const { return op_; }

protected:
    bool IsReady() override { return op_.Get()->IsDone(); }

private:
    Ref<Op> op_;
};

template <class Op>
    requires std::derived_from<Op, AsyncOperation>
AsyncOperationAwaiter<Op> operator co_await(Ref<Op> op) {
    return AsyncOperationAwaiter<Op>(std::move(op));
}

}  // namespace engine
