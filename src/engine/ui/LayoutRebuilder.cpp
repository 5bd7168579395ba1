/*
 * Lays out a subtree, widths before heights, and finds which subtree a change affects. For each
 * axis, sizes are gathered from the children up, then controllers set rectangles from the parent
 * down. A forced rebuild does this at once, while marking only registers the root.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace {

template <class T>
std::vector<T*> Active(const Node& n) {
    std::vector<T*> out;
    for (auto& c : n.Components()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.Get())) out.push_back(t);
    }
    return out;
}

void Inputs(Node& n, int axis) {
    if (!n.ActiveInHierarchy()) return;
    auto children = n.Children();
    for (auto& c : children) {
        if (c) Inputs(*c, axis);
    }
    for (auto* e : Active<ILayoutElement>(n)) {
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    }
}

void Controllers(Node& n, int axis) {
    if (!n.ActiveInHierarchy()) return;
    auto list = Active<ILayoutController>(n);
    // Pass 0 runs the self controllers and pass 1 the others, so a node has fitted its own size
    // before its group works with it.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto* c : list) {
            if (c->IsSelfController() != (pass == 0)) continue;
            if (axis == 0) c->SetLayoutHorizontal();
            else c->SetLayoutVertical();
        }
    }
    auto children = n.Children();
    for (auto& c : children) {
        if (c) Controllers(*c, axis);
    }
}

bool HasGroup(const Node& n) {
    for (auto* c : Active<ILayoutController>(n)) {
        if (!c->IsSelfController()) return true;
    }
    return false;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node& root) {
    Inputs(root, 0);
    Controllers(root, 0);
    // Heights are gathered only after widths are set, as a height may depend on the final width.
    Inputs(root, 1);
    Controllers(root, 1);
}

void LayoutRebuilder::MarkLayoutForRebuild(Node& node) {
    // Climbs while the parent has an active group. If B and C have groups and their ancestor A has
    // none, a change in D under C under B marks B.
    Node* root = &node;
    while (root->Parent() && HasGroup(*root->Parent())) root = root->Parent();
    CanvasUpdateRegistry::Of(node.GetScene()).MarkLayoutRoot(*root);
}

}  // namespace engine
