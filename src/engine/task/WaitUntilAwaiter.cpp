/*
 * Polls a condition on behalf of a suspended coroutine and keeps whatever the condition throws.
 */
#include "engine/task/WaitUntilAwaiter.h"

#include "engine/core/NullReferenceError.h"

namespace engine {

WaitUntilAwaiter::WaitUntilAwaiter(std::function<bool()> pred) : predicate_(std::move(pred)) {
    if (!predicate_) throw NullReferenceError("WaitUntil needs a condition");
}

bool WaitUntilAwaiter::IsReady() {
    try {
        return predicate_();
    } catch (...) {
        // Reporting ready gets the task resumed, and await_resume then rethrows this inside it.
        error_ = std::current_exception();
        return true;
    }
}

}  // namespace engine
