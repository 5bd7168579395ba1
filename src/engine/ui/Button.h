#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    UiEvent<> onClick;

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick | kSubmit; }
    void OnPointerClicked(PointerEventData& e) override;
    void OnSubmit() override;
    // What a click does when the button may take it.
    void Press();
};

}  // namespace engine
