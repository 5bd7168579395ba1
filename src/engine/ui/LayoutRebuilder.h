#pragma once

#include "engine/core/Node.h"

namespace engine {

class LayoutRebuilder {
public:
    // Lays out the subtree now: sizes bottom up and rectangles top down, horizontal first.
    static void ForceRebuildLayoutImmediate(Node& root);
    // Asks for a rebuild of the layout that the node belongs to at the next UI refresh.
    static void MarkLayoutForRebuild(Node& node);
};

}  // namespace engine
