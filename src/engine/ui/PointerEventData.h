#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

// What a pointer callback receives. Positions are in screen pixels, y up.
struct PointerEventData {
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
    int button = 0;       // 0 = primary (mouse left or touch)
    bool dragging = false;
    Ref<Node> pointerEnter;   // node under the pointer that received enter
    Ref<Node> pointerPress;   // node that received down
    Ref<Node> pointerDrag;    // node being dragged
    Ref<Node> rawPointerPress;    // node under the pointer at the press, handler or not
    Ref<Node> pointerCurrentRaycast;  // node under the pointer now
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Vec2 scrollDelta{};
    int clickCount = 0;
};

}  // namespace engine
