#pragma once

#include "engine/core/Node.h"

namespace engine {

// Sizes the layout elements of a node report along an axis (0 horizontal, 1 vertical): the
// highest priority decides, equal priorities take the largest; preferred is never below min.
class LayoutUtility {
public:
    static float GetMinSize(const Node& node, int axis);
    static float GetPreferredSize(const Node& node, int axis);
    static float GetFlexibleSize(const Node& node, int axis);
    // Sets the size along an axis keeping the anchors (the size delta absorbs the difference).
    static void SetSizeWithCurrentAnchors(Node& node, int axis, float size);
};

}  // namespace engine
