#pragma once

#include <coroutine>
#include <exception>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class TaskScheduler;

// What every Task<T> promise shares: the awaiting coroutine, the stored exception, and for a
// spawned task its place in the scheduler and the owner it keeps in memory.
class TaskPromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            return h.promise().Finished(h);
        }
        void await_resume() const noexcept {}
    };

    // Ties an awaiting coroutine to the task it awaits; either side going away unties it, so
    // a freed awaiter is never resumed and a freed task never touched.
    struct AwaitLink {
        std::coroutine_handle<> continuation;
        TaskPromiseBase* promise = nullptr;
        AwaitLink() = default;
        AwaitLink(const AwaitLink&) = delete;
        AwaitLink& operator=(const AwaitLink&) = delete;
        ~AwaitLink() {
            if (promise) promise->link_ = nullptr;
        }
    };

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        if (link_) link_->promise = nullptr;
    }

    // Throws std::logic_error when another coroutine awaits it already.
    void Link(AwaitLink& link, std::coroutine_handle<> awaiting);

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    bool Failed() const { return exception_ != nullptr; }
    const std::exception_ptr& Exception() const { return exception_; }
    void RethrowIfFailed() const {
        if (exception_) std::rethrow_exception(exception_);
    }

private:
    friend class TaskScheduler;
    // Where control goes once the body has finished: the awaiting coroutine, or (for a spawned
    // task) nowhere, after the scheduler has logged the outcome and freed the frame. An
    // unfinished task that is freed leaves its awaiter suspended for good.
    std::coroutine_handle<> Finished(std::coroutine_handle<> self) noexcept;

    AwaitLink* link_ = nullptr;
    std::exception_ptr exception_;
    TaskScheduler* scheduler_ = nullptr;
    std::size_t rootSlot_ = 0;
    Ref<const Object> owner_;
};

}  // namespace engine
