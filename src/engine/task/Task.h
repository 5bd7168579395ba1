#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/task/TaskPromiseBase.h"

namespace engine {

template <class T>
class Task;

namespace detail {

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T& Value() {
        RethrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void Value() const { RethrowIfFailed(); }
};

}  // namespace detail

// A coroutine that starts running when called and carries its result or exception.
//
//   Task<int> Load() { co_await NextFrame(); co_return 42; }
//   Task<> Show() { int n = co_await Load(); ... }
//
// A Task owns its coroutine frame: destroying an unfinished Task frees the frame without
// resuming it (its pending waits are withdrawn). Hand a task that nobody awaits to Spawn().
// Awaiting a finished task continues inline; a task can be awaited by one coroutine only.
// Parameters are copied into the frame, but a lambda's captures stay in the lambda object:
// a coroutine lambda must outlive its task (or take what it needs as parameters).
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) noexcept : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }
    bool Failed() const { return handle_ && handle_.done() && handle_.promise().Failed(); }
    // The exception it ended with, if any.
    std::exception_ptr Error() const { return Failed() ? handle_.promise().Exception() : nullptr; }

    // The result (or the task's exception, rethrown). Throws std::logic_error while running.
    decltype(auto) Result() const {
        if (!handle_) throw std::logic_error("empty task");
        if (!handle_.done()) throw std::logic_error("task has not finished");
        return handle_.promise().Value();
    }

    // Gives up ownership of the frame (Spawn uses it).
    Handle Release() noexcept { return std::exchange(handle_, {}); }

    class Awaiter {
    public:
        explicit Awaiter(Handle h) : h_(h) {}
        bool await_ready() const noexcept { return !h_ || h_.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) { h_.promise().Link(link_, awaiting); }
        // By value: the awaited task may be a temporary that ends with the co_await expression.
        T await_resume() const {
            if (!h_) throw std::logic_error("empty task");
            if constexpr (std::is_void_v<T>) {
                h_.promise().Value();
            } else {
                return std::move(h_.promise().Value());
            }
        }

    private:
        Handle h_;
        TaskPromiseBase::AwaitLink link_;
    };

    Awaiter operator co_await() const& noexcept { return Awaiter(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

}  // namespace detail

}  // namespace engine
