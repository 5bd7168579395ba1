#pragma once

#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenAwaiter.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

// Handle to a tween (made by Tweens::To, Tweens::DelayedCall, the shortcuts or Sequence).
// Cheap to copy; it keeps the tween's state readable after the tween has ended.
//
//   Tween t = Tweens::To(group, getAlpha, setAlpha, 1.0f, 0.3f).SetDelay(0.5f).OnComplete(done);
//   co_await t;   // until it completes or is killed
//
// Queries and control on an empty handle are harmless (false, nothing happens); setting up
// an empty handle throws NullReferenceError. Setters on a tween that has ended do nothing.
// Control of a tween inside a sequence goes through the sequence: Complete, Kill and Pause
// on a nested tween do nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(Ref<TweenCore> core) : core_(std::move(core)) {}

    // Not completed and not killed yet (waiting for its delay counts).
    bool IsActive() const { return static_cast<bool>(core_); }
    // Active and not paused.
    bool IsPlaying() const { return core_ && !core_.Get()->IsPaused(); }
    bool IsComplete() const { return core_.Get() && core_.Get()->IsComplete(); }
    bool IsStarted() const { return core_.Get() && core_.Get()->IsStarted(); }
    float Duration() const;
    float Elapsed() const;

    // Ends at once: OnStart first if it had not started, then the end value and OnComplete.
    void Complete();
    // Stops where it is; no callback runs.
    void Kill();
    void Pause();
    void Play();

    Tween& SetEase(Ease ease);
    // Only before the tween has started (std::logic_error otherwise). Negative counts as 0;
    // NaN or infinity throw std::invalid_argument, as do such durations where tweens are made.
    Tween& SetDelay(float seconds);
    // loops: -1 endless, else at least 1. Only before the tween has started.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetClock(Clock clock);
    // Replaces the identity Tweens::Kill and Tweens::IsTweening match (shortcuts set it to the
    // animated object).
    Tween& SetTarget(TweenTarget target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    TweenAwaiter operator co_await() const { return TweenAwaiter(core_); }

    TweenCore* Core() const { return core_.Get(); }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_.Get() == b.core_.Get(); }

protected:
    TweenCore* Checked() const;

    Ref<TweenCore> core_;
};

}  // namespace engine
