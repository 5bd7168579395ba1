#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct RaycastResult {
    Ref<Node> node;
    Ref<Graphic> graphic;  // absent for a world target (BoxCollider2D)
    int sortingOrder = 0;  // canvas draw order (by Canvas::sortingOrder, then scene order); -1 for world targets
    int depth = 0;         // draw order inside its canvas; higher is on top
};

}  // namespace engine
