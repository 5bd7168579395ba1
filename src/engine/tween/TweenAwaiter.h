#pragma once

#include <coroutine>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// co_await on a Tween: resumes when the tween completes (right after its OnComplete, inside
// the same call, whether that is the frame's tween step, Complete() or Tweens::Kill with
// completion) or is killed. A tween that is already finished, or an empty handle, continues
// inline. Nested tweens resume as their part of the sequence completes.
class TweenAwaiter {
public:
    explicit TweenAwaiter(Ref<TweenCore> core) : core_(std::move(core)) {}
    TweenAwaiter(const TweenAwaiter&) = delete;
    TweenAwaiter& operator=(const TweenAwaiter&) = delete;
    ~TweenAwaiter() { Unlink(); }

    bool await_ready() const noexcept { return !core_; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}

private:
    friend class TweenCore;
    void Unlink();

    Ref<TweenCore> core_;
    std::coroutine_handle<> handle_;
    TweenAwaiter* prev_ = nullptr;
    TweenAwaiter* next_ = nullptr;
    bool linked_ = false;
};

}  // namespace engine
