/*
 * Tracks hover, press and selection as separate flags and reduces them to one visual state when
 * asked. Handlers change their flag first and then call OnStateChanged, so an override that reads
 * the state sees the new one. Canvas groups above the node can disable the control without
 * touching its own interactable flag.
 */
#include "engine/ui/Selectable.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
}

void Selectable::SetInteractable(bool on) {
    interactable = on;
    OnStateChanged();
}

bool Selectable::IsInteractable() const {
    return interactable && NodeRef() && CanvasGroup::InteractableAt(GetNode());
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    return SelectionStateWithin(NodeRef() && CanvasGroup::InteractableAt(GetNode()));
}

// The order of the tests is the precedence: a control that is both pressed and hovered reports
// Pressed, and a disabled one hides every other flag.
Selectable::SelectionState Selectable::SelectionStateWithin(bool groupsAllow) const {
    if (!interactable || !groupsAllow) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

unsigned Selectable::HandledPointerEvents() const {
    return kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kSelect | kDeselect;
}

void Selectable::OnPointerEntered(PointerEventData&) {
    pointerInside_ = true;
    OnStateChanged();
}

void Selectable::OnPointerLeft(PointerEventData&) {
    pointerInside_ = false;
    OnStateChanged();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    pointerDown_ = true;
    OnStateChanged();
    if (auto es = EventSystem::Current()) es->SetSelectedGameObject(NodeRef());
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without checking the button or interactability, so a control disabled during a press
    // does not stay pressed.
    pointerDown_ = false;
    OnStateChanged();
}

void Selectable::OnDeactivated() {
    // Without this reset a control hidden under the pointer would still look highlighted when
    // shown again.
    pointerInside_ = pointerDown_ = false;
    selected_ = false;
    OnStateChanged();
}

}  // namespace engine
