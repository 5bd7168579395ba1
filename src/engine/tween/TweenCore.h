#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class SequenceCore;
class TweenAwaiter;
class TweenEngine;

// The state of one tween, shared by its handles (Tween), the engine's lists and, when nested,
// its sequence. Alive (IsAlive) until it completes or is killed. Each step runs in this order:
// target check, delay, start (capture, OnStart), value, OnUpdate, and at the end the final
// value, OnUpdate, OnComplete (the tween already reads as finished there), then the awaiting
// tasks resume. Killing runs no callback but resumes the awaiting tasks as well.
class TweenCore : public Object {
public:
    ~TweenCore() override;

    bool IsStarted() const { return started_; }
    bool IsComplete() const { return completed_; }
    bool IsPaused() const { return paused_; }
    bool IsNested() const { return parent_ != nullptr; }
    double Duration() const { return duration_; }
    double Delay() const { return delay_; }
    // Time played after the delay, loops included.
    double Elapsed() const { return elapsed_; }
    // Time consumed: delay and playing.
    double Position() const { return delayElapsed_ + elapsed_; }
    // Delay plus all loops; negative for infinite loops.
    double Span() const;
    Clock GetClock() const { return clock_; }
    const void* TargetId() const { return targetId_; }

    void SetEase(Ease ease) { ease_ = ease; }
    void SetDelay(double seconds);
    void SetLoops(int loops, LoopType type);
    void SetClock(Clock clock);
    void SetTarget(const TweenTarget& target);
    void SetPaused(bool paused) { paused_ = paused; }
    void SetOnStart(std::function<void()> fn) { onStart_ = std::move(fn); }
    void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
    void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    // Moves the tween on by dt seconds of its clock.
    void Advance(double dt);
    // Jumps to the end: OnStart first if it had not started, final value, OnComplete.
    void Finish();
    // Stops where it is, without callbacks.
    void Kill();

protected:
    explicit TweenCore(double duration);

    // Capture the start value (once, when the delay has passed).
    virtual void OnBegin() {}
    // Show the state at localTime within one cycle, 0..duration.
    virtual void Render(double localTime) = 0;
    // Show the final state; localTime is 0 or duration (a yoyo ending where it began).
    virtual void RenderEnd(double localTime) { Render(localTime); }
    virtual void OnKilled() {}
    virtual void OnAbandon() {}
    virtual void OnRelease() {}

    static void Fire(std::function<void()>& fn);
    // Runs a getter or setter; what it throws is logged and stops this tween.
    template <class Fn>
    void Access(Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e, "tween");
            Kill();
        } catch (...) {
            Log::UnknownException("tween");
            Kill();
        }
    }

    double duration_;
    Ease ease_ = Ease::OutQuad;
    bool loopable_ = true;

private:
    friend class SequenceCore;
    friend class TweenAwaiter;
    friend class TweenEngine;

    void Begin();
    // Kills (quietly) a tween whose target object was destroyed.
    bool TargetGone();
    double LocalTime() const;
    double FinalLocalTime() const;
    void FireUpdate();
    void ResumeAwaiters();
    // The engine is going away: dead, awaiting tasks detached (never resumed), resources freed.
    void Abandon();
    // Dead and dropped by the engine: free callbacks, target and children.
    void ReleaseResources();

    double delay_ = 0;
    double delayElapsed_ = 0;
    double elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Clock clock_ = Clock::Game;
    bool started_ = false;
    bool completed_ = false;
    bool finishing_ = false;
    bool paused_ = false;
    bool inList_[2] = {false, false};
    std::uint64_t stamp_ = 0;

    const void* targetId_ = nullptr;
    Ref<const Object> targetObject_;
    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;

    TweenEngine* engine_ = nullptr;
    SequenceCore* parent_ = nullptr;
    TweenAwaiter* awaiters_ = nullptr;
};

}  // namespace engine
