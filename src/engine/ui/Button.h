#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick | kSubmit; }
    void OnPointerClicked(PointerEventData& e) override;
    void OnSubmit() override;
    // What a click does when the button may take it.
    void Press();
protected:
    // Listeners often hold their owners; dropping them here breaks such cycles.
    void OnRemoved() override;
};

}  // namespace engine
