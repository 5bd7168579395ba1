#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct RaycastResult {
    Ref<Node> node;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;  // draw order inside its canvas; higher is on top
};

}  // namespace engine
