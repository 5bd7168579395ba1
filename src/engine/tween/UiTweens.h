#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

// Shortcuts for widget properties. Each tween's target is the widget component
// (Tweens::Kill(&widget) stops them; they stop quietly when it is destroyed) and it reads its
// start value when its delay has passed.
Tween TweenAlpha(CanvasGroup& group, float to, float duration);
Tween TweenAlpha(Graphic& graphic, float to, float duration);
Tween TweenColor(Graphic& graphic, Color to, float duration);
// One character's alpha, keeping its colour; the target is the text. A character the text no
// longer has (its text changed meanwhile) is left alone.
Tween TweenCharAlpha(Text& text, int index, float to, float duration);
Tween TweenVerticalNormalizedPosition(ScrollRect& scroll, float to, float duration);
Tween TweenHorizontalNormalizedPosition(ScrollRect& scroll, float to, float duration);

}  // namespace engine
