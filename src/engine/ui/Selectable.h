#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

// Base of the widgets that take input (buttons, toggles, sliders, scrollbars, input fields).
// interactable is its own flag; IsInteractable also asks the canvas groups above.
class Selectable : public Component, public IPointerHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;

    void Fields(FieldVisitor& v) override;

    bool IsInteractable() const;
    void SetInteractable(bool on);
    // For drawing a tint: what the pointer and the selection make of the widget now.
    SelectionState CurrentSelectionState() const;
    // The same, told whether the canvas groups above allow interaction (a walk down the tree
    // knows without asking them).
    SelectionState SelectionStateWithin(bool groupsAllow) const;
    // Whether the renderer tints the target graphic by the state.
    virtual bool TintsTarget() const { return true; }
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    unsigned HandledPointerEvents() const override;
    void OnPointerEntered(PointerEventData&) override;
    void OnPointerLeft(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnSelected() override { selected_ = true; }
    void OnDeselected() override { selected_ = false; }

protected:
    void OnDeactivated() override;
    // After the pointer, a press or the interactable flag changed.
    virtual void OnStateChanged() {}

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

}  // namespace engine
