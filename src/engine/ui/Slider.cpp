/*
 * Keeps a number within a range, shows it through the anchors of two optional rects, and turns
 * pointer positions back into that number. Pointer input runs from UpdateDrag through
 * SetNormalizedValue into Set, where the code setters and range changes also arrive. Set clamps,
 * stores, redraws and then notifies. Loading writes the field directly, so OnAfterLoad does its
 * own clamping.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Slider, engine::ExecutionOrder::Default);

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("minValue", min_);
    v.Field("maxValue", max_);
    v.Field("wholeNumbers", whole_);
    v.Field("value", value_);
}

void Slider::OnAfterLoad() {
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // std::clamp hands NaN back unchanged, so it is replaced first.
    if (std::isnan(v)) v = min_;
    // The range may run backwards, as after SetRange(10, 0), while std::clamp needs its lower
    // bound first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::SetRange(float min, float max) {
    min_ = std::isfinite(min) ? min : 0;
    max_ = std::isfinite(max) ? max : 1;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // An unchanged value still redraws, because the range may have moved: 5 goes from 0.5 to 0.25
    // when 0..10 becomes 0..20.
    if (c == value_) {
        UpdateVisuals();
        return;
    }
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // Avoids 0/0. A backwards range still works: 7 in 10..0 gives -3/-10 = 0.3.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    int axis = TrackAxisOf(direction);
    bool rev = TrackReversed(direction);
    float n = NormalizedValue();
    if (fillRect) {
        Vec2 lo = fillRect->AnchorMin(), hi = fillRect->AnchorMax();
        // At n = 0.3 the fill spans 0.7 to 1 when reversed, otherwise 0 to 0.3. The other axis
        // keeps its anchors.
        if (rev) AxisRef(lo, axis) = 1 - n, AxisRef(hi, axis) = 1;
        else AxisRef(lo, axis) = 0, AxisRef(hi, axis) = n;
        fillRect->SetAnchorMin(lo);
        fillRect->SetAnchorMax(hi);
    }
    if (handleRect) {
        Vec2 lo = handleRect->AnchorMin(), hi = handleRect->AnchorMax();
        AxisRef(lo, axis) = AxisRef(hi, axis) = rev ? 1 - n : n;
        handleRect->SetAnchorMin(lo);
        handleRect->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(Vec2 screen) {
    Node* track = handleRect && handleRect->Parent() ? handleRect->Parent()
                  : fillRect && fillRect->Parent()   ? fillRect->Parent()
                                                     : nullptr;
    if (!track) return;
    int axis = TrackAxisOf(direction);
    float t = 0;
    if (!TrackPosition(*track, screen, axis, t)) return;
    // TrackPosition measures from the rectangle's minimum edge, so reversed directions flip it.
    SetNormalizedValue(TrackReversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == 0 && IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e.position);
}

void Slider::ReleaseReferences() {
    Selectable::ReleaseReferences();
    // RemoveAllListeners leaves the stored listeners in place, so both calls are needed.
    onValueChanged.RemoveAllListeners();
    onValueChanged.ClearPersistentListeners();
}

}  // namespace engine
