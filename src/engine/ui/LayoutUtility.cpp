/*
 * Answers how large a node wants to be by asking its active components that implement
 * ILayoutElement, and writes a chosen size back into the node. The size getters share one search,
 * Property, and differ only in the value they ask for and the axis. Nothing is cached, so each
 * call walks the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <functional>

#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace {

float Property(const Node& n, const std::function<float(const ILayoutElement&)>& get, float fallback) {
    float best = fallback;
    // Starts below ordinary priorities so that the first valid answer replaces the fallback, even
    // one of 0 or with a negative priority.
    int priority = -1000000;
    for (auto& c : n.Components()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.Get());
        if (!e) continue;
        float v = get(*e);
        if (!(v >= 0)) continue;  // no opinion (negative or NaN)
        int p = e->LayoutPriority();
        if (p > priority) {
            priority = p;
            best = v;
        } else if (p == priority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const Node& node, int axis) {
    return Property(node, [axis](const ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const Node& node, int axis) {
    float pref = Property(
        node, [axis](const ILayoutElement& e) { return axis == 0 ? e.PreferredWidth() : e.PreferredHeight(); }, 0);
    // A minimum of 80 with a preferred size of 50 gives 80.
    return std::max(GetMinSize(node, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const Node& node, int axis) {
    return Property(node, [axis](const ILayoutElement& e) { return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight(); },
                    0);
}

void LayoutUtility::SetSizeWithCurrentAnchors(Node& node, int axis, float size) {
    Vec2 parent = node.Parent() ? node.Parent()->RectSize() : Vec2{};
    Vec2 sd = node.SizeDelta();
    Vec2 span = node.AnchorMax() - node.AnchorMin();
    // Stretched anchors already supply part of the size. With a parent 200 wide, anchors from 0.25
    // to 0.75 and a wanted size of 150, the delta is 150 - 200 * 0.5 = 50.
    if (axis == 0) sd.x = size - parent.x * span.x;
    else sd.y = size - parent.y * span.y;
    node.SetSizeDelta(sd);
}

}  // namespace engine
