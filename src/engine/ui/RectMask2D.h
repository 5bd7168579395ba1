#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips its subtree to its rectangle: for drawing, and for the pointer (a hidden part of a
// scrolled list takes no clicks).
class RectMask2D : public Component {};

}  // namespace engine
