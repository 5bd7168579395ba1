/*
 * Works out the alpha, interactability and raycast blocking in force at a node by walking from it
 * towards the root. The three queries share that walk and differ only in how they combine the
 * groups: alpha is multiplied, the flags must all be true. Nothing is cached, so a changed group
 * counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::CanvasGroup, engine::ExecutionOrder::Default);

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

namespace {
template <class Fn>
void ForEachGroup(const Node& node, Fn&& fn) {
    for (const Node* n = &node; n; n = n->Parent()) {
        // Only noted here, so that other groups on the same node still count before the walk ends.
        bool stop = false;
        for (auto& g : n->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Node& node) {
    // Two nested groups at 0.5 give 0.25; a node without groups gives 1.
    float a = 1;
    ForEachGroup(node, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const Node& node) {
    bool ok = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
    bool ok = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
