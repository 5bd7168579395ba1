#pragma once

#include <functional>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

// A tween made of tweens, intervals and callbacks on one timeline:
//
//   Sequence s = Sequence::Create(alertGroup);   // Tweens::Kill(alertGroup) stops it
//   s.Append(FadeIn).AppendInterval(2).Append(FadeOut).AppendCallback(hide);
//
// Append puts a tween at the current end, Join at the start of the one added last, Insert at
// a given time. Built before its first step; it cannot change once it has started, and a
// tween added to it must not have started. Sequences do not loop.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create(TweenTarget target = {});

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    explicit Sequence(Ref<TweenCore> core) : Tween(std::move(core)) {}
    SequenceCore& Seq() const;
    static Ref<TweenCore> CoreOf(const Tween& tween);
};

}  // namespace engine
