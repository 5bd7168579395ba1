#pragma once

#include "engine/core/Ref.h"
#include "engine/serial/StoreHooks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public StoreHooks {
public:
    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    void Fields(FieldVisitor& v) override;
    void OnAfterLoad() override { UpdateGraphic(); }

    Ref<Graphic> graphic;  // the check mark, shown (enabled) while on
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick | kSubmit; }
    void OnPointerClicked(PointerEventData& e) override;
    void OnSubmit() override;

protected:
    void OnActivated() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
