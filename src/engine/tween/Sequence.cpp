/*
 * Builds a timeline through a chainable handle. Create registers a new core with the current
 * engine, and the other calls pass their tween, time or callback on to that core. The core does
 * the checking and placing.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/NullReferenceError.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

Sequence Sequence::Create(TweenTarget target) {
    TweenEngine& engine = TweenEngine::Current();
    Ref<TweenCore> core(new SequenceCore());
    core.Get()->SetTarget(target);
    engine.Add(*core.Get());
    return Sequence(std::move(core));
}

SequenceCore& Sequence::Seq() const { return static_cast<SequenceCore&>(*Checked()); }

// Refuses only an empty handle; a tween that has ended passes here and is refused by
// SequenceCore::Adopt.
Ref<TweenCore> Sequence::CoreOf(const Tween& tween) {
    if (!tween.Core()) throw NullReferenceError("cannot add an empty tween to a sequence");
    return Ref<TweenCore>(tween.Core());
}

Sequence& Sequence::Append(const Tween& tween) {
    Seq().Append(CoreOf(tween));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Seq().Join(CoreOf(tween));
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    Seq().Insert(at, CoreOf(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Seq().AppendInterval(seconds);
    return *this;
}

// Leaves the Join position alone, so a following Join still lines up with the last tween.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    SequenceCore& s = Seq();
    s.InsertCallback(s.Duration(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    Seq().InsertCallback(at, std::move(fn));
    return *this;
}

}  // namespace engine
