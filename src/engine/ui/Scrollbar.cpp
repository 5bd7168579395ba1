/*
 * Keeps a value and a handle size, both within 0..1, and shows them by placing the handle's
 * anchors along its parent. Setters and loading end in UpdateVisuals, which turns value into
 * position; dragging does the reverse and goes through SetValue, which notifies listeners.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Scrollbar, engine::ExecutionOrder::Default);

void Scrollbar::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("value", value_);
    v.Field("size", size_);
}

namespace {
// NaN needs its own test because clamp would let it through.
float Clamp01(float v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Scrollbar::OnAfterLoad() {
    // Loading writes the fields directly, past the clamping setters.
    value_ = Clamp01(value_);
    size_ = Clamp01(size_);
    UpdateVisuals();
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    float c = Clamp01(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (c == value_) return;
    SetValueWithoutNotify(c);
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    int axis = TrackAxisOf(direction);
    // The handle travels over what its size leaves free. Value 0.25 and size 0.2 give a start of
    // 0.2, or 0.6 on a reversed track.
    float start = value_ * (1 - size_);
    if (TrackReversed(direction)) start = 1 - start - size_;
    Vec2 lo = handleRect->AnchorMin(), hi = handleRect->AnchorMax();
    AxisRef(lo, axis) = start;
    AxisRef(hi, axis) = start + size_;
    handleRect->SetAnchorMin(lo);
    handleRect->SetAnchorMax(hi);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    grab_ = 0;
    if (!handleRect || !handleRect->Parent()) return;
    float t = 0;
    int axis = TrackAxisOf(direction);
    if (!TrackPosition(*handleRect->Parent(), e.position, axis, t)) return;
    float start = AxisOf(handleRect->AnchorMin(), axis);
    // Keeps the gripped spot under the pointer. A drag that began off the handle counts as
    // gripping its nearer edge.
    grab_ = std::clamp(t - start, 0.0f, size_);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsActiveAndEnabled() || !IsInteractable() || !handleRect || !handleRect->Parent()) return;
    float t = 0;
    int axis = TrackAxisOf(direction);
    if (!TrackPosition(*handleRect->Parent(), e.position, axis, t)) return;
    float free = 1 - size_;
    // A handle that fills the track has nowhere to go, and the division below would be by 0.
    if (free <= 0) return;
    float start = t - grab_;
    float v = start / free;
    SetValue(TrackReversed(direction) ? 1 - v : v);
}

void Scrollbar::ReleaseReferences() {
    Selectable::ReleaseReferences();
    onValueChanged.RemoveAllListeners();
    onValueChanged.ClearPersistentListeners();
}

}  // namespace engine
