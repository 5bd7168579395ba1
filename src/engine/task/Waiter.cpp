/*
 * Ties an awaiter to the current scene's scheduler on suspension and withdraws it on destruction.
 */
#include "engine/task/Waiter.h"

#include "engine/task/TaskScheduler.h"

namespace engine {

Waiter::~Waiter() {
    if (scheduler_) scheduler_->Withdraw(*this);
}

void Waiter::Suspend(std::coroutine_handle<> h, Point point) {
    handle_ = h;
    point_ = point;
    TaskScheduler::Current().Register(*this);
}

}  // namespace engine
