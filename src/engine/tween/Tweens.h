#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenLerp.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {

// Making, finding and killing tweens of the current scene.
//
// To() drives any property through a getter and a setter; the value kind (float, Vec2, Vec3,
// Color, Quat) is the getter's return type. Give the target the tween belongs to (the object
// whose property moves): Kill and IsTweening match it, and the tween stops quietly when that
// object is destroyed. Capture Refs (or the target itself, which the tween keeps in memory)
// in the getter and setter, never bare pointers to other objects.
//
//   Tween Fade(CanvasGroup& g, float to, float d) {
//       return Tweens::To(&g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, to, d);
//   }
class Tweens {
public:
    template <class Getter, class Setter>
    static Tween To(TweenTarget target, Getter getter, Setter setter,
                    std::decay_t<std::invoke_result_t<Getter&>> end, float duration);
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> end, float duration) {
        return To(TweenTarget{}, std::move(getter), std::move(setter), std::move(end), duration);
    }

    // Calls fn once after the given time (its OnComplete). Zero calls it at the next step.
    static Tween DelayedCall(float seconds, std::function<void()> fn, Clock clock = Clock::Game);

    // Every top-level tween and sequence of the target; with complete, each ends at once and
    // its completion callbacks run inside this call. Returns how many there were.
    static int Kill(TweenTarget target, bool complete = false);
    static bool IsTweening(TweenTarget target);
};

template <class Getter, class Setter>
Tween Tweens::To(TweenTarget target, Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> end,
                 float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_same_v<decltype(TweenLerp(std::declval<T>(), std::declval<T>(), 0.0f)), T>,
                  "no TweenLerp for this value kind");
    static_assert(std::is_invocable_v<Setter&, const T&>, "the setter must take the getter's value kind");
    TweenEngine& engine = TweenEngine::Current();
    Ref<TweenCore> core(new ValueTweenCore<T, Getter, Setter>(std::move(getter), std::move(setter), std::move(end), duration));
    core.Get()->SetTarget(target);
    engine.Add(*core.Get());
    return Tween(std::move(core));
}

}  // namespace engine
