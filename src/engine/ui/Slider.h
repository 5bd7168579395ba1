#pragma once

#include "engine/core/Ref.h"
#include "engine/serial/StoreHooks.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TrackAxis.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A value in a range, set by pressing or dragging along its track (the handle's parent, or
// else the fill's parent). The fill and the handle follow the value.
class Slider : public Selectable, public StoreHooks {
public:
    // Listeners often hold their owners; dropping them when the widget goes breaks such
    // cycles, also for a widget that never ran (left inactive until the end).
    void ReleaseReferences() override;
    void Fields(FieldVisitor& v) override;
    // The loaded value is kept in the loaded range, silently.
    void OnAfterLoad() override;

    Ref<Node> fillRect;
    Ref<Node> handleRect;
    TrackDirection direction = TrackDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kInitializePotentialDrag | kDrag;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;

protected:
    void OnActivated() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(Vec2 screen);
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine
