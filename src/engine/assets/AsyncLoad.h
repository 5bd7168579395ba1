#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Object.h"
#include "engine/task/AsyncOperation.h"

namespace engine {

// The completion object of an asynchronous load. It completes once, on a later frame than the
// one that asked for it: with a value, with an error text (the value is then the empty T), or
// with an exception that an awaiting task should rethrow. A task may co_await it directly.
template <class T>
class AsyncLoad : public AsyncOperation {
public:
    // Throws std::logic_error before completion.
    const T& Result() const {
        if (!IsDone()) throw std::logic_error("asynchronous load '" + Name() + "' has not completed");
        return result_;
    }
    const std::string& Error() const { return error_; }
    const std::exception_ptr& Exception() const { return exception_; }

    // Runs fn when the load completes, at once when it already has. What fn throws is logged.
    void OnCompleted(std::function<void()> fn) {
        if (IsDone()) {
            RunGuarded("asynchronous load completion", fn);
            return;
        }
        callbacks_.push_back(std::move(fn));
    }

    // Completes the load; later completions are ignored.
    void Complete(T value) { Finish(std::move(value), {}, nullptr); }
    void Fail(std::string error) { Finish(T{}, std::move(error), nullptr); }
    void Fault(std::exception_ptr e) { Finish(T{}, {}, std::move(e)); }

private:
    void Finish(T value, std::string error, std::exception_ptr e) {
        if (IsDone()) return;
        AsyncOperation::Complete();
        result_ = std::move(value);
        error_ = std::move(error);
        exception_ = std::move(e);
        auto list = std::move(callbacks_);
        callbacks_.clear();
        for (auto& fn : list) RunGuarded("asynchronous load completion", fn);
    }

    T result_{};
    std::string error_;
    std::exception_ptr exception_;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
