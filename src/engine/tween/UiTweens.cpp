/*
 * Builds widget tweens by giving TweenOn a getter and a setter for one property. The lambdas
 * capture no widget: TweenOn holds the reference, passes the object in and skips the call once it
 * is gone. The getter's return type decides which TweenLerp overload is used.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/TweenOn.h"
#include "engine/ui/TextCharAnimator.h"

namespace engine {

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
    return TweenOn(
        group, [](CanvasGroup& g) { return g.GetAlpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to, duration);
}

Tween TweenAlpha(Graphic& graphic, float to, float duration) {
    return TweenOn(
        graphic, [](Graphic& g) { return g.GetAlpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); }, to, duration);
}

Tween TweenColor(Graphic& graphic, Color to, float duration) {
    return TweenOn(
        graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, const Color& c) { g.SetColor(c); }, to,
        duration);
}

Tween TweenCharAlpha(Text& text, int index, float to, float duration) {
    // The index is captured by value and looked up on every read and write, so no pointer into the
    // text's characters is kept between steps.
    return TweenOn(
        text, [index](Text& t) { return TextCharAnimator::CharAlphaOr(t, index, 0); },
        [index](Text& t, float a) { TextCharAnimator::TrySetCharAlpha(t, index, a); }, to, duration);
}

// Neither the end value nor the eased value is limited here, so an ease that overshoots hands the
// setter values beyond the end.
Tween TweenVerticalNormalizedPosition(ScrollRect& scroll, float to, float duration) {
    return TweenOn(
        scroll, [](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, to, duration);
}

Tween TweenHorizontalNormalizedPosition(ScrollRect& scroll, float to, float duration) {
    return TweenOn(
        scroll, [](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); }, to, duration);
}

}  // namespace engine
