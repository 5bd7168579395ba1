/*
 * Holds an on/off flag and mirrors it in whether the graphic is enabled. A click with button 0 and
 * a submit take the same path through OnSubmit to SetIsOn, which notifies listeners only when the
 * flag changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Toggle, engine::ExecutionOrder::Default);

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Flag and graphic are updated before the listeners run, so they see the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClicked(PointerEventData& e) {
    if (e.button == 0) OnSubmit();
}

void Toggle::OnSubmit() {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ReleaseReferences() {
    Selectable::ReleaseReferences();
    onValueChanged.RemoveAllListeners();
    onValueChanged.ClearPersistentListeners();
}

}  // namespace engine
