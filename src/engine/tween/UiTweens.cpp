#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/TextCharAnimator.h"

namespace engine {

namespace {

// The tween keeps the component in memory; a handle lets the callbacks read it safely.
template <class C, class Get, class Set>
Tween On(C& c, Get get, Set set, std::decay_t<std::invoke_result_t<Get&, C&>> to, float duration) {
    Ref<C> ref(&c);
    return Tweens::To(
        &c, [ref, get] { return get(*ref.Get()); }, [ref, set](const auto& v) { set(*ref.Get(), v); }, to, duration);
}

}  // namespace

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
    return On(
        group, [](CanvasGroup& g) { return g.GetAlpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to, duration);
}

Tween TweenAlpha(Graphic& graphic, float to, float duration) {
    return On(
        graphic, [](Graphic& g) { return g.GetAlpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); }, to, duration);
}

Tween TweenColor(Graphic& graphic, Color to, float duration) {
    return On(
        graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, const Color& c) { g.SetColor(c); }, to,
        duration);
}

Tween TweenCharAlpha(Text& text, int index, float to, float duration) {
    return On(
        text, [index](Text& t) { return TextCharAnimator::CharAlphaOr(t, index, 0); },
        [index](Text& t, float a) { TextCharAnimator::TrySetCharAlpha(t, index, a); }, to, duration);
}

Tween TweenVerticalNormalizedPosition(ScrollRect& scroll, float to, float duration) {
    return On(
        scroll, [](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, to, duration);
}

Tween TweenHorizontalNormalizedPosition(ScrollRect& scroll, float to, float duration) {
    return On(
        scroll, [](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); }, to, duration);
}

}  // namespace engine
