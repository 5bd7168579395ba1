/*
 * Passes kills and queries to the current scene's engine, and builds a delayed call as a timer
 * tween with the function as its OnComplete.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TimerCore.h"

namespace engine {

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, Clock clock) {
    TweenEngine& engine = TweenEngine::Current();
    Ref<TweenCore> core(new TimerCore(seconds));
    core.Get()->SetEase(Ease::Linear);
    // Set before Add, so the tween is enlisted under this clock only.
    core.Get()->SetClock(clock);
    core.Get()->SetOnComplete(std::move(fn));
    engine.Add(*core.Get());
    return Tween(std::move(core));
}

int Tweens::Kill(TweenTarget target, bool complete) { return TweenEngine::Current().Kill(target, complete); }

bool Tweens::IsTweening(TweenTarget target) { return TweenEngine::Current().IsTweening(target); }

}  // namespace engine
