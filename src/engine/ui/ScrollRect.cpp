/*
 * Moves a content node inside a view rectangle and keeps scrollbars in step with it. Each
 * operation first measures both rectangles in the view's local space with UpdateBounds, then works
 * out a new anchored position from them, with CalculateOffset supplying the correction that closes
 * gaps for drags, the wheel and the late-frame step. OnAfterFrame compares the bounds with the
 * last recorded ones and raises onValueChanged on a difference. Scrollbars feed back through
 * listeners that exist only while the view is active.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::ScrollRect, engine::ExecutionOrder::Default);

void ScrollRect::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("scrollSensitivity", scrollSensitivity);
    v.Field("horizontalScrollbar", horizontalScrollbar_);
    v.Field("verticalScrollbar", verticalScrollbar_);
}

Node& ScrollRect::ViewRect() const { return viewport ? *viewport : GetNode(); }

// Replaces the listener on one scrollbar; an id of 0 means none is attached. While the view is
// inactive it only detaches, and OnActivated attaches later.
void ScrollRect::Listen(Ref<Scrollbar>& bar, int& id, int axis) {
    if (bar.Get() && id) bar.Get()->onValueChanged.RemoveListener(id);
    id = 0;
    if (!bar || !IsActiveAndEnabled()) return;
    Ref<ScrollRect> self(this);
    id = bar->onValueChanged.AddListener([self, axis](float v) {
        if (self) self->SetNormalizedPosition(v, axis);
    });
}

void ScrollRect::SetHorizontalScrollbar(Ref<Scrollbar> bar) {
    // The old bar must lose its listener before the reference is overwritten, and the id must be
    // zeroed, or Listen would use the old id on the new bar.
    if (horizontalScrollbar_.Get() && hListener_) horizontalScrollbar_.Get()->onValueChanged.RemoveListener(hListener_);
    hListener_ = 0;
    horizontalScrollbar_ = std::move(bar);
    Listen(horizontalScrollbar_, hListener_, 0);
}

void ScrollRect::SetVerticalScrollbar(Ref<Scrollbar> bar) {
    if (verticalScrollbar_.Get() && vListener_) verticalScrollbar_.Get()->onValueChanged.RemoveListener(vListener_);
    vListener_ = 0;
    verticalScrollbar_ = std::move(bar);
    Listen(verticalScrollbar_, vListener_, 1);
}

void ScrollRect::OnActivated() {
    Listen(horizontalScrollbar_, hListener_, 0);
    Listen(verticalScrollbar_, vListener_, 1);
    CanvasUpdateRegistry::Of(GetNode().GetScene()).RegisterElement(*this);
}

void ScrollRect::OnDeactivated() {
    // The listeners hold this scroll view; drop them even from a scrollbar already destroyed.
    if (horizontalScrollbar_.Get() && hListener_) horizontalScrollbar_.Get()->onValueChanged.RemoveListener(hListener_);
    if (verticalScrollbar_.Get() && vListener_) verticalScrollbar_.Get()->onValueChanged.RemoveListener(vListener_);
    hListener_ = vListener_ = 0;
    // OnAfterFrame does not close gaps while this is set, so a drag cut short by deactivation must
    // not leave it on.
    dragging_ = false;
    tracker_.Clear();
}

// Measures the view and the content in the view's local units. The other methods rely on these two
// rectangles, so call it after anything has moved or resized and before reading them.
void ScrollRect::UpdateBounds() {
    Node& view = ViewRect();
    viewBounds_ = view.LocalRect();
    if (!content) {
        contentBounds_ = {viewBounds_.x, viewBounds_.y, 0, 0};
        return;
    }
    // Going through world corners takes in the content's scale and rotation; the result is the
    // axis-aligned box around it.
    auto corners = RectTransformUtility::WorldCorners(*content);
    Vec2 lo = view.InverseTransformPoint(corners[0]).XY(), hi = lo;
    for (auto& c : corners) {
        Vec2 p = view.InverseTransformPoint(c).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 size = hi - lo, pos = lo;
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vec2 pivot = content->Pivot();
    // With a view 100 wide and content 40 wide the excess is 60. A pivot of 0.5 moves the left
    // edge back by 30, a pivot of 0 leaves it, and the width becomes 100 either way.
    Vec2 excess = viewBounds_.Size() - size;
    if (excess.x > 0) {
        pos.x -= excess.x * pivot.x;
        size.x = viewBounds_.width;
    }
    if (excess.y > 0) {
        pos.y -= excess.y * pivot.y;
        size.y = viewBounds_.height;
    }
    contentBounds_ = {pos.x, pos.y, size.x, size.y};
}

// Returns the correction to add after moving the content by delta so that no gap shows. If the
// content's left edge would land at 10 in a view starting at 0, the x offset is -10. Axes that do
// not scroll get 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    // Elastic is handled like Clamped from here on.
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.Min() + delta, mx = contentBounds_.Max() + delta;
    Vec2 vmn = viewBounds_.Min(), vmx = viewBounds_.Max();
    if (horizontal) {
        if (mn.x > vmn.x) offset.x = vmn.x - mn.x;
        else if (mx.x < vmx.x) offset.x = vmx.x - mx.x;
    }
    if (vertical) {
        if (mx.y < vmx.y) offset.y = vmx.y - mx.y;
        else if (mn.y > vmn.y) offset.y = vmn.y - mn.y;
    }
    return offset;
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    // With nothing hidden the division below would be by about 0, so the answer is one of the two
    // ends.
    if (contentBounds_.width <= viewBounds_.width + 0.0001f) return viewBounds_.x > contentBounds_.x ? 1.0f : 0.0f;
    // A view from 0 to 100 over content starting at -50 and 300 wide gives 50 / 200 = 0.25.
    return (viewBounds_.x - contentBounds_.x) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    if (contentBounds_.height <= viewBounds_.height + 0.0001f) return viewBounds_.y > contentBounds_.y ? 1.0f : 0.0f;
    return (viewBounds_.y - contentBounds_.y) / (contentBounds_.height - viewBounds_.height);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    if (!content) return;
    Vec2 cur = content->AnchoredPosition();
    if (!horizontal) position.x = cur.x;
    if (!vertical) position.y = cur.y;
    if (position == cur) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    // A NaN would otherwise spread into the content's position.
    if (!content || std::isnan(value)) return;
    UpdateBounds();
    float hidden = axis == 0 ? contentBounds_.width - viewBounds_.width : contentBounds_.height - viewBounds_.height;
    float viewMin = axis == 0 ? viewBounds_.x : viewBounds_.y;
    float contentMin = axis == 0 ? contentBounds_.x : contentBounds_.y;
    // The inverse of the normalised getters: 0.25 with 200 hidden units puts the content's edge 50
    // before the view's. Values outside 0..1 are not clamped.
    float target = viewMin - value * hidden;
    // The content moves in its parent's units, which may be scaled against the view's.
    float parentK = 1;
    if (content->Parent()) {
        Vec3 ps = content->Parent()->LossyScale(), vs = ViewRect().LossyScale();
        float p = axis == 0 ? ps.x : ps.y, v = axis == 0 ? vs.x : vs.y;
        // The distance goes from view units to world units by v and on to parent units by 1 / p. A
        // view scaled by 2 under a parent scaled by 1 gives 2; a parent scale of 0 keeps the
        // factor at 1.
        if (p != 0) parentK = v / p;
    }
    Vec2 pos = content->AnchoredPosition();
    float d = (target - contentMin) * parentK;
    // Differences this small are ignored, so rounding does not keep nudging the content.
    if (std::fabs(d) <= 0.01f) return;
    if (axis == 0) pos.x += d;
    else pos.y += d;
    content->SetAnchoredPosition(pos);
    UpdateBounds();
}

// The handle takes the visible share of the content: a view of 100 over content of 400 gives 0.25,
// and empty content gives 1. The offset shortens the handle by the size of a gap.
void ScrollRect::UpdateScrollbars(Vec2 offset) {
    if (horizontalScrollbar_) {
        float s = contentBounds_.width > 0 ? std::clamp((viewBounds_.width - std::fabs(offset.x)) / contentBounds_.width, 0.0f, 1.0f) : 1.0f;
        horizontalScrollbar_->SetSize(s);
        // A notifying setter would call this view's own listener and move the content again.
        horizontalScrollbar_->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (verticalScrollbar_) {
        float s = contentBounds_.height > 0 ? std::clamp((viewBounds_.height - std::fabs(offset.y)) / contentBounds_.height, 0.0f, 1.0f) : 1.0f;
        verticalScrollbar_->SetSize(s);
        verticalScrollbar_->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::OnAfterFrame() {
    if (!content) return;
    UpdateBounds();
    Vec2 offset = CalculateOffset({});
    // During a drag OnDrag does the clamping itself.
    if (!dragging_ && (offset.x != 0 || offset.y != 0)) SetContentAnchoredPosition(content->AnchoredPosition() + offset);
    if (!(viewBounds_ == prevView_) || !(contentBounds_ == prevContent_)) {
        UpdateScrollbars({});
        onValueChanged.Invoke(NormalizedPosition());
        // Recorded after the event, so a move that a listener makes through this view is included
        // and does not raise a second event in the next frame.
        prevView_ = viewBounds_;
        prevContent_ = contentBounds_;
    }
    CanvasUpdateRegistry::Of(GetNode().GetScene()).RegisterElement(*this);
}

void ScrollRect::Rebuild(CanvasUpdate step) {
    // Bounds measured before the layout has finished would use old sizes.
    if (step != CanvasUpdate::PostLayout) return;
    UpdateBounds();
    UpdateScrollbars({});
    // Changes taken in here count as known, so OnAfterFrame raises no event for them.
    prevView_ = viewBounds_;
    prevContent_ = contentBounds_;
}

void ScrollRect::SetLayoutHorizontal() { tracker_.Clear(); }

void ScrollRect::SetLayoutVertical() { UpdateBounds(); }

namespace {
bool LocalCursor(const Node& view, Vec2 screen, Vec2& out) {
    auto canvas = Canvas::RootOf(view);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(view, screen, canvas ? canvas->EventCamera() : nullptr, out);
}
}  // namespace

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    // If the pointer's ray misses the view's plane, no drag starts and later drag events are
    // ignored.
    if (!LocalCursor(ViewRect(), e.position, pointerStart_)) return;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !IsActiveAndEnabled() || !content) return;
    Vec2 cursor;
    if (!LocalCursor(ViewRect(), e.position, cursor)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so travel lost to clamping
    // does not add up and the content stays under the pointer when it returns.
    Vec2 position = contentStart_ + (cursor - pointerStart_);
    // The bounds describe the content where it is now, so the move is passed relative to the
    // current position. If that move is 30 and only 20 is left, the offset is -10.
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position + offset);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    delta.y *= -1;  // the wheel's up moves the content down
    // A view that scrolls along one axis also takes the wheel's other axis when that is the
    // stronger one. In a horizontal view a wheel step of (0, 2) becomes (0, -2) and then x = -2.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::ReleaseReferences() {
    Component::ReleaseReferences();
    onValueChanged.RemoveAllListeners();
    onValueChanged.ClearPersistentListeners();
}

}  // namespace engine
