#include "engine/task/TaskPromiseBase.h"

#include "engine/task/TaskScheduler.h"

namespace engine {

std::coroutine_handle<> TaskPromiseBase::Finished(std::coroutine_handle<> self) noexcept {
    if (continuation_) return continuation_;
    if (scheduler_) scheduler_->RootFinished(*this, self);  // frees the frame: touch nothing after
    return std::noop_coroutine();
}

}  // namespace engine
