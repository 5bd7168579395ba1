#include "engine/ui/Button.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Button, engine::ExecutionOrder::Default);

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
