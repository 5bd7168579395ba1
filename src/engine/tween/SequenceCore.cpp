/*
 * Plays nested tweens and callbacks from a list of timed entries. While the sequence is open, the
 * adding methods check their input, extend duration_ and append entries. OnBegin sorts the list
 * once, then Goto walks it on each render and brings every entry that is due up to the current
 * time. Ending, killing and releasing the sequence are passed on to the nested tweens.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/NullReferenceError.h"

namespace engine {

namespace {
// Entries up to this many seconds ahead count as due, so rounding in summed times does not delay
// them by a step.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

SequenceCore::SequenceCore() : TweenCore(0) {
    // A sequence plays its timeline evenly; each nested tween has its own ease.
    ease_ = Ease::Linear;
    loopable_ = false;
}

void SequenceCore::CheckOpen() const {
    if (!IsAlive()) throw std::logic_error("the sequence has already ended");
    if (IsStarted()) throw std::logic_error("a sequence cannot change once it has started");
    if (IsNested()) throw std::logic_error("a nested sequence cannot change");
}

// The parent is set only after all checks, so a refused tween is left unchanged. A negative span
// marks an endless tween, which would leave the timeline without an end.
void SequenceCore::Adopt(const Ref<TweenCore>& tween) {
    TweenCore* t = tween.Get();
    if (!t) throw NullReferenceError("cannot add an empty tween to a sequence");
    if (!t->IsAlive() || t->IsStarted()) throw std::logic_error("only a tween that has not started can join a sequence");
    if (t->parent_) throw std::logic_error("the tween is already in a sequence");
    if (t->Span() < 0) throw std::logic_error("an endless tween cannot join a sequence");
    for (const TweenCore* p = this; p; p = p->parent_) {
        if (p == t) throw std::logic_error("a sequence cannot contain itself");
    }
    // The engine drops it from its lists at its next step; the sequence drives it from now on.
    t->parent_ = this;
}

// All checks come before the first change, so a throw leaves the timeline as it was. Appending a
// tween with span 1 and joining one with span 2 puts both at 0 and makes the duration 2, where the
// next Append lands. The negated test also refuses NaN.
void SequenceCore::Place(double at, Ref<TweenCore> tween) {
    if (!(at >= 0) || !std::isfinite(at)) throw std::invalid_argument("sequence times must be finite and >= 0");
    CheckOpen();
    Adopt(tween);
    lastInsert_ = at;
    duration_ = std::max(duration_, at + tween.Get()->Span());
    entries_.push_back(Entry{at, std::move(tween), nullptr, false});
}

void SequenceCore::Append(Ref<TweenCore> tween) { Place(duration_, std::move(tween)); }

void SequenceCore::Join(Ref<TweenCore> tween) { Place(lastInsert_, std::move(tween)); }

void SequenceCore::Insert(double at, Ref<TweenCore> tween) { Place(at, std::move(tween)); }

void SequenceCore::AppendInterval(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw std::invalid_argument("interval must be finite and >= 0");
    CheckOpen();
    // A Join after an interval starts where the interval begins, not where it ends.
    lastInsert_ = duration_;
    duration_ += seconds;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (!(at >= 0) || !std::isfinite(at)) throw std::invalid_argument("sequence times must be finite and >= 0");
    CheckOpen();
    duration_ = std::max(duration_, at);
    entries_.push_back(Entry{at, nullptr, std::move(fn), false});
}

void SequenceCore::OnBegin() {
    // Stable, so entries at the same time run in the order they were added.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

void SequenceCore::Goto(double time, bool toEnd) {
    // Entries are in time order and fixed while playing; callbacks may kill or complete this
    // sequence, which the liveness check after each entry catches.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        double at = entries_[i].at;
        if (!toEnd && at > time + kTimeEpsilon) break;
        if (TweenCore* t = entries_[i].tween.Get()) {
            if (t->IsAlive()) {
                if (toEnd) {
                    t->Finish();
                } else {
                    // Measured from the child's own position, not from the step: at = 2, time =
                    // 2.5 and position 0.2 give 0.3. It can be slightly negative within the
                    // tolerance, hence the clamp; a child not yet started is advanced even by 0 so
                    // that it starts.
                    double dt = (time - at) - t->Position();
                    if (dt > 0 || !t->IsStarted()) t->Advance(std::max(0.0, dt));
                }
            }
        } else if (!entries_[i].fired) {
            // Marked before the call, so a callback that completes the sequence does not run
            // again.
            entries_[i].fired = true;
            Fire(entries_[i].callback);
        }
        if (!IsAlive()) return;
    }
}

void SequenceCore::OnKilled() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (TweenCore* t = entries_[i].tween.Get()) t->Kill();
    }
}

void SequenceCore::OnAbandon() {
    for (auto& e : entries_) {
        if (TweenCore* t = e.tween.Get()) t->Abandon();
    }
}

void SequenceCore::OnRelease() {
    std::vector<Entry> entries;
    // Emptied first, so the children and callbacks are let go while entries_ no longer refers to
    // them.
    entries.swap(entries_);
    for (auto& e : entries) {
        if (TweenCore* t = e.tween.Get()) t->ReleaseResources();
    }
}

}  // namespace engine
