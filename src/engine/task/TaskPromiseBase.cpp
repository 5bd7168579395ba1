/*
 * Connects a task's end to whoever waits for it: Link records the one awaiting coroutine, and
 * Finished chooses what runs next.
 */
#include "engine/task/TaskPromiseBase.h"

#include <stdexcept>

#include "engine/task/TaskScheduler.h"

namespace engine {

void TaskPromiseBase::Link(AwaitLink& link, std::coroutine_handle<> awaiting) {
    if (link_) throw std::logic_error("task is already awaited");
    link.continuation = awaiting;
    link.promise = this;
    link_ = &link;
}

std::coroutine_handle<> TaskPromiseBase::Finished(std::coroutine_handle<> self) noexcept {
    if (AwaitLink* link = link_) {
        // Untied on both sides first, so that neither destructor later follows a pointer to the
        // other.
        link_ = nullptr;
        link->promise = nullptr;
        return link->continuation;
    }
    if (scheduler_) scheduler_->RootFinished(*this, self);  // frees the frame: touch nothing after
    return std::noop_coroutine();
}

}  // namespace engine
