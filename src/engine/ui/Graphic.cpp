/*
 * Stores and changes the colour of a drawn element and works out its drawn alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget);
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Touch();
}

Color Graphic::DrawColor() const {
    Color c = color_;
    // Own alpha 0.5 under a group alpha of 0.5 gives 0.25.
    c.a *= CanvasGroup::AlphaAt(GetNode());
    return c;
}

}  // namespace engine
