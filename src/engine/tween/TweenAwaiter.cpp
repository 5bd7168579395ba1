#include "engine/tween/TweenAwaiter.h"

namespace engine {

void TweenAwaiter::await_suspend(std::coroutine_handle<> h) {
    handle_ = h;
    // Appended, so awaiting tasks resume in the order they began to wait.
    TweenCore* c = core_.Get();
    next_ = nullptr;
    prev_ = c->awaiters_;
    while (prev_ && prev_->next_) prev_ = prev_->next_;
    if (prev_) prev_->next_ = this;
    else c->awaiters_ = this;
    linked_ = true;
}

void TweenAwaiter::Unlink() {
    if (!linked_) return;
    linked_ = false;
    if (prev_) prev_->next_ = next_;
    else core_.Get()->awaiters_ = next_;
    if (next_) next_->prev_ = prev_;
    prev_ = next_ = nullptr;
}

}  // namespace engine
