#pragma once

namespace engine {

// The events a pointer handler can take, as bit flags.
enum PointerEvent : unsigned {
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kPointerMove = 1u << 5,
    kInitializePotentialDrag = 1u << 6,
    kBeginDrag = 1u << 7,
    kDrag = 1u << 8,
    kEndDrag = 1u << 9,
    kDrop = 1u << 10,
    kScroll = 1u << 11,
    kSelect = 1u << 12,
    kDeselect = 1u << 13,
    kSubmit = 1u << 14,
};

}  // namespace engine
