/*
 * Carries one tween from delay to end. Advance adds clock time, runs Begin when the delay is over,
 * then Render and FireUpdate, and hands over to Finish when the loops are played out. Callbacks,
 * getters and setters may kill the tween at any point, so liveness is tested again before the next
 * stage goes on. Finish and Kill both mark the tween dead before they resume awaiting tasks, so
 * those tasks see it as ended.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Guarded.h"
#include "engine/tween/TweenAwaiter.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {
// Fixed deltas summed in floating point land a hair short of round durations.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// Durations and delays are often computed (a distance still to go times a rate); one that
// comes out a hair below zero means "now", not an error.
TweenCore::TweenCore(double duration) : duration_(std::max(0.0, duration)) {
    // Tests the raw argument, because std::max(0.0, NaN) gives 0 and duration_ would hide the bad
    // value.
    if (!std::isfinite(duration)) throw std::invalid_argument("tween duration must be finite");
}

TweenCore::~TweenCore() {
    // Awaiters hold a reference, so none can be linked here.
}

double TweenCore::Span() const {
    if (loops_ < 0) return -1;
    return delay_ + duration_ * loops_;
}

void TweenCore::SetDelay(double seconds) {
    if (!std::isfinite(seconds)) throw std::invalid_argument("tween delay must be finite");
    if (started_ || parent_) throw std::logic_error("the delay of a started or nested tween cannot change");
    delay_ = std::max(0.0, seconds);
}

void TweenCore::SetLoops(int loops, LoopType type) {
    if (!loopable_) throw std::logic_error("sequences do not loop");
    if (loops == 0 || loops < -1) throw std::invalid_argument("loops must be -1 (endless) or at least 1");
    if (started_ || parent_) throw std::logic_error("the loops of a started or nested tween cannot change");
    loops_ = loops;
    loopType_ = type;
}

void TweenCore::SetClock(Clock clock) {
    if (clock_ == clock) return;
    clock_ = clock;
    // Without an engine there is nothing to move yet; Add enlists by the clock set here. The old
    // list's entry stays until a step finds the clock mismatch and compacts.
    if (engine_ && !parent_ && IsAlive()) engine_->Enlist(*this);
}

void TweenCore::SetTarget(const TweenTarget& target) {
    targetId_ = target.Id();
    targetObject_ = Ref<const Object>(target.GetObject());
}

void TweenCore::Fire(std::function<void()>& fn) {
    if (!fn) return;
    // Moved out first: the callback may replace or drop it, or kill this tween.
    std::function<void()> f = std::move(fn);
    fn = nullptr;
    RunGuarded("tween callback", f);
}

void TweenCore::FireUpdate() {
    if (!onUpdate_) return;
    std::function<void()> f = std::move(onUpdate_);
    onUpdate_ = nullptr;
    RunGuarded("tween update callback", f);
    // Put back for the next step, unless the callback installed a replacement or ended the tween.
    if (!onUpdate_ && IsAlive()) onUpdate_ = std::move(f);
}

void TweenCore::Begin() {
    started_ = true;
    // Drops the overshoot, which Advance plays as elapsed_, so Position does not count it twice; a
    // Finish during the delay counts the delay as used up.
    delayElapsed_ = delay_;
    OnBegin();
    if (!IsAlive()) return;
    Fire(onStart_);
}

double TweenCore::LocalTime() const {
    if (duration_ <= 0) return 0;
    double cycle = std::floor(elapsed_ / duration_);
    double local = elapsed_ - cycle * duration_;
    // Odd cycles run backwards: with duration 2 and elapsed 2.5, cycle is 1 and local 0.5, which
    // becomes 1.5.
    if (loopType_ == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0) local = duration_ - local;
    return local;
}

double TweenCore::FinalLocalTime() const {
    if (loopType_ != LoopType::Yoyo || duration_ <= 0) return duration_;
    if (loops_ > 0) return loops_ % 2 == 0 ? 0 : duration_;
    // Endless yoyo: the end of the cycle it is in.
    return std::fmod(std::floor(elapsed_ / duration_), 2.0) == 1.0 ? 0 : duration_;
}

bool TweenCore::TargetGone() {
    const Object* target = targetObject_.Get();
    if (!target || target->IsAlive()) return false;
    Kill();
    return true;
}

void TweenCore::Advance(double dt) {
    if (!IsAlive() || paused_ || TargetGone()) return;
    if (!started_) {
        delayElapsed_ += dt;
        if (delayElapsed_ + kTimeEpsilon < delay_) return;
        // Time past the delay is played at once: delay 0.5 with steps of 0.3 starts on the second
        // step with 0.1 left.
        dt = std::max(0.0, delayElapsed_ - delay_);
        Begin();
        if (!IsAlive()) return;
    } else if (!(dt > 0)) {
        return;
    }
    elapsed_ += dt;
    // A zero duration ends here even with endless loops.
    if (duration_ <= 0 || (loops_ > 0 && elapsed_ + kTimeEpsilon >= duration_ * loops_)) {
        Finish();
        return;
    }
    Render(LocalTime());
    if (!IsAlive()) return;
    FireUpdate();
}

void TweenCore::Finish() {
    if (!IsAlive() || finishing_ || TargetGone()) return;
    Ref<TweenCore> keep(this);
    // Stays set, so a callback that calls Finish again from inside this one returns at once.
    finishing_ = true;
    if (!started_) {
        Begin();
        if (!IsAlive()) return;
    }
    // Endless tweens keep elapsed_ as it is, since FinalLocalTime needs it to find the current
    // cycle.
    if (loops_ > 0) elapsed_ = std::max(elapsed_, duration_ * loops_);
    RenderEnd(FinalLocalTime());
    if (!IsAlive()) return;
    FireUpdate();
    if (!IsAlive()) return;
    completed_ = true;
    MarkDestroyed();
    Fire(onComplete_);
    ResumeAwaiters();
}

void TweenCore::Kill() {
    if (!IsAlive()) return;
    Ref<TweenCore> keep(this);
    MarkDestroyed();
    OnKilled();
    ResumeAwaiters();
}

void TweenCore::ResumeAwaiters() {
    while (TweenAwaiter* a = awaiters_) {
        // Unlinked before resuming, and the head is read afresh each round, because the resumed
        // task may destroy this awaiter or others in the list.
        a->Unlink();
        a->handle_.resume();  // may free the awaiter's frame: do not touch it afterwards
    }
}

void TweenCore::Abandon() {
    if (IsAlive()) MarkDestroyed();
    while (TweenAwaiter* a = awaiters_) a->Unlink();
    OnAbandon();
    ReleaseResources();
    engine_ = nullptr;
}

void TweenCore::ReleaseResources() {
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    targetObject_ = nullptr;
    OnRelease();
}

}  // namespace engine
