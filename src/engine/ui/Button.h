#pragma once

#include <utility>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    // How the state shows on the target graphic: a tint, or (on an image) other sprites.
    enum class Transition { ColorTint, SpriteSwap };

    Transition transition = Transition::ColorTint;
    // With the sprite swap, an image target shows these in place of its sprite while the
    // pointer is over the button or presses it; none, and any other state, shows its own.
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;

    void Fields(FieldVisitor& v) override;
    bool TintsTarget() const override { return transition == Transition::ColorTint; }

    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    UiEvent<> onClick;

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick | kSubmit; }
    void OnPointerClicked(PointerEventData& e) override;
    void OnSubmit() override;
    // What a click does when the button may take it.
    void Press();

protected:
    void OnStateChanged() override;
};

template <>
struct FieldEnumNames<Button::Transition> {
    static constexpr std::pair<Button::Transition, const char*> Values[] = {
        {Button::Transition::ColorTint, "ColorTint"},
        {Button::Transition::SpriteSwap, "SpriteSwap"},
    };
};

}  // namespace engine
