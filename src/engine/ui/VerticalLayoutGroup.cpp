/*
 * Measures a node's children and stacks them in a column, with axis 0 for width and axis 1 for
 * height. CalcAlongAxis stores the group's minimum, preferred and flexible totals, and
 * SetChildrenAlongAxis turns sizes into positions. Vertical placement reads those totals, so
 * CalcAlongAxis(1) must run before it with the same children and settings. Both passes take their
 * children from RectChildren and their sizes from ChildSizes, which keeps them consistent.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::VerticalLayoutGroup, engine::ExecutionOrder::Default);

void VerticalLayoutGroup::Padding::Fields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

void VerticalLayoutGroup::Fields(FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("spacing", spacing);
    v.Field("childAlignment", childAlignment);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
}

void VerticalLayoutGroup::OnActivated() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
void VerticalLayoutGroup::OnAfterFrame() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

std::vector<Node*> VerticalLayoutGroup::RectChildren() const {
    std::vector<Node*> out;
    for (auto& c : GetNode().Children()) {
        if (!c || !c->ActiveInHierarchy()) continue;
        auto le = c->GetComponent<LayoutElement>();
        // A disabled LayoutElement does not take its child out of the layout, whatever its
        // ignoreLayout says.
        if (le && le->Enabled() && le->ignoreLayout) continue;
        out.push_back(c.Get());
    }
    return out;
}

void VerticalLayoutGroup::ChildSizes(Node& child, int axis, float& min, float& pref, float& flex) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A size the group does not control is taken as it stands, as both minimum and preferred, so
    // it is never squeezed.
    if (!control) {
        min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Expanding gives a weight of at least 1 and keeps a larger one. It also applies to
    // uncontrolled children, whose slot grows while they keep their size.
    if (expand) flex = std::max(flex, 1.0f);
}

float VerticalLayoutGroup::AlignmentOnAxis(int axis) const {
    // The enum is read as a 3 by 3 grid, row by row, so its order matters: 5 gives 5 % 3 = 2, or
    // 1.0 across, and 5 / 3 = 1, or 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float VerticalLayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float required = requiredWithoutPadding + pad;
    float available = axis == 0 ? GetNode().RectSize().x : GetNode().RectSize().y;
    // With 200 available, padding of 10 on both sides and content of 100, the surplus is 80;
    // centred, the content starts at 10 + 40 = 50.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void VerticalLayoutGroup::CalcAlongAxis(int axis) {
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    bool across = axis == 0;
    auto children = RectChildren();
    for (Node* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        // Across the column the largest child decides; along it the sizes add up.
        if (across) {
            totalMin = std::max(mn + pad, totalMin);
            totalPref = std::max(pr + pad, totalPref);
            totalFlex = std::max(fl, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pr + spacing;
            totalFlex += fl;
        }
    }
    // The loop adds spacing after each child, but there is none after the last: three children
    // have two gaps. An empty group added none, so nothing is taken off.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    min_[axis] = totalMin;
    preferred_[axis] = std::max(totalMin, totalPref);
    flexible_[axis] = totalFlex;
}

void VerticalLayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos, float size) {
    Vec2 amin = child.AnchorMin(), amax = child.AnchorMax(), sd = child.SizeDelta(), ap = child.AnchoredPosition();
    Vec2 pivot = child.Pivot();
    if (axis == 0) {
        // With both anchors on one edge, SizeDelta is the actual size. Position 20, size 100 and
        // pivot 0.5 put the pivot at 70.
        amin.x = amax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        // Positions count down from the top edge while y points up, hence the minus signs:
        // position 20, size 40 and pivot 0.5 give -40.
        amin.y = amax.y = 1;
        sd.y = size;
        ap.y = -pos - size * (1 - pivot.y);
    }
    child.SetAnchorMin(amin);
    child.SetAnchorMax(amax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

void VerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    float size = axis == 0 ? GetNode().RectSize().x : GetNode().RectSize().y;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = AlignmentOnAxis(axis);
    auto children = RectChildren();
    auto own = [&](Node& c) { return axis == 0 ? c.SizeDelta().x : c.SizeDelta().y; };
    if (axis == 0) {
        float inner = size - padding.left - padding.right;
        for (Node* c : children) {
            float mn, pr, fl;
            ChildSizes(*c, axis, mn, pr, fl);
            // With 180 inside the padding, minimum 50 and preferred 100, a child gets 100, or 180
            // if flexible. The inner std::max keeps the upper bound from falling below the
            // minimum, as std::clamp requires.
            float required = std::clamp(inner, mn, fl > 0 ? std::max(mn, size) : std::max(mn, pr));
            float start = StartOffset(axis, required);
            if (control) SetChildAlongAxis(*c, axis, start, required);
            else SetChildAlongAxis(*c, axis, start + (required - own(*c)) * align, own(*c));
        }
        return;
    }
    float pos = padding.top;
    float surplus = size - preferred_[1];
    float flexMul = 0;
    if (surplus > 0) {
        // Without flexible children the whole column shifts by the alignment; StartOffset adds the
        // padding itself, so it is taken off here. Otherwise the surplus is shared by weight: 60
        // over a total of 3 gives 20 per unit.
        if (flexible_[1] == 0) pos = StartOffset(axis, preferred_[1] - padding.top - padding.bottom);
        else flexMul = surplus / flexible_[1];
    }
    float lerp = 0;
    // Between the totals, children shrink in step: minimum 100, preferred 200 and size 150 give
    // 0.5, so each gets halfway between its own two sizes. Equal totals would divide by zero.
    if (min_[1] != preferred_[1]) lerp = std::clamp((size - min_[1]) / (preferred_[1] - min_[1]), 0.0f, 1.0f);
    for (Node* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * lerp + fl * flexMul;
        if (control) SetChildAlongAxis(*c, axis, pos, childSize);
        else SetChildAlongAxis(*c, axis, pos + (childSize - own(*c)) * align, own(*c));
        // Advances by the slot, not by the child's own size, so an uncontrolled child still takes
        // up its full share.
        pos += childSize + spacing;
    }
}

}  // namespace engine
