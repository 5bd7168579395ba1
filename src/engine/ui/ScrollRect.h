#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A scroll view: content moved inside a viewport by dragging, the wheel, its scrollbars or
// code. Normalised positions run from 0 (left, bottom) to 1 (right, top). Content that would
// leave a gap inside the viewport is put back at once (clamped) unless the movement is
// unrestricted. Subclasses may extend the late-frame step, the refresh step and the two
// layout steps; each calls the base first.
class ScrollRect : public Component, public IPointerHandler, public ILayoutController, public ICanvasElement {
public:
    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    enum class MovementType { Unrestricted, Elastic, Clamped };

    void Fields(FieldVisitor& v) override;

    Ref<Node> content;
    Ref<Node> viewport;  // absent: this node's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float scrollSensitivity = 1;
    UiEvent<Vec2> onValueChanged;

    Ref<Scrollbar> HorizontalScrollbar() const { return horizontalScrollbar_; }
    void SetHorizontalScrollbar(Ref<Scrollbar> bar);
    Ref<Scrollbar> VerticalScrollbar() const { return verticalScrollbar_; }
    void SetVerticalScrollbar(Ref<Scrollbar> bar);

    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    Vec2 NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void StopMovement() {}
    bool IsDragging() const { return dragging_; }

    // The refresh step (called by the UI refresh) and the layout steps.
    void Rebuild(CanvasUpdate step) override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    unsigned HandledPointerEvents() const override {
        return kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag | kScroll;
    }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnAfterFrame() override;

    Node& ViewRect() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void UpdateScrollbars(Vec2 offset);
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedPosition(float value, int axis);

    Rect viewBounds_{};
    Rect contentBounds_{};
    DrivenRectTransformTracker tracker_;

private:
    void Listen(Ref<Scrollbar>& bar, int& id, int axis);

    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    int hListener_ = 0;
    int vListener_ = 0;
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Rect prevView_{};
    Rect prevContent_{};
};

template <>
struct FieldEnumNames<ScrollRect::MovementType> {
    static constexpr std::pair<ScrollRect::MovementType, const char*> Values[] = {
        {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
        {ScrollRect::MovementType::Elastic, "Elastic"},
        {ScrollRect::MovementType::Clamped, "Clamped"},
    };
};

}  // namespace engine
