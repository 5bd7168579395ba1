#pragma once

#include "engine/core/Ref.h"
#include "engine/serial/StoreHooks.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TrackAxis.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A handle of a given size (share of the track) at a value from 0 to 1 along its track (the
// handle's parent).
class Scrollbar : public Selectable, public StoreHooks {
public:
    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    void Fields(FieldVisitor& v) override;
    void OnAfterLoad() override;

    Ref<Node> handleRect;
    TrackDirection direction = TrackDirection::BottomToTop;
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return size_; }
    void SetSize(float s);

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kInitializePotentialDrag | kBeginDrag | kDrag;
    }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnActivated() override { UpdateVisuals(); }

private:
    void UpdateVisuals();
    float value_ = 0;
    float size_ = 0.2f;
    float grab_ = 0;  // where on the handle the drag began, 0..1 of the track
};

}  // namespace engine
