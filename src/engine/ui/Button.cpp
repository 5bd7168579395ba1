/*
 * Turns pointer clicks and submits into one guarded onClick call, and shows the selectable state
 * as sprites when that transition is chosen. Both event paths end in Press, which checks again
 * that the button may act, so code calling Press directly meets the same rule.
 */
#include "engine/ui/Button.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Button, engine::ExecutionOrder::Default);

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("transition", transition);
    v.Field("highlightedSprite", highlightedSprite);
    v.Field("pressedSprite", pressedSprite);
}

void Button::OnStateChanged() {
    if (transition != Transition::SpriteSwap) return;
    auto* image = dynamic_cast<Image*>(targetGraphic.Get());
    if (!image) return;
    // Stays empty for a button that is not interactable, even a hovered one. Pressed is tested
    // before hover, so it wins while both hold.
    Ref<Sprite> shown;
    if (IsInteractable()) shown = IsPointerDown() ? pressedSprite : IsPointerInside() ? highlightedSprite : Ref<Sprite>();
    image->SetOverrideSprite(std::move(shown));
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClicked(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::OnSubmit() { Press(); }

void Button::ReleaseReferences() {
    Selectable::ReleaseReferences();
    onClick.RemoveAllListeners();
    onClick.ClearPersistentListeners();
}

}  // namespace engine
