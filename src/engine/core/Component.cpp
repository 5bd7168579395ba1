/*
 * Connects a component to its node's scene, which carries out activation and deferred destruction,
 * and to the type registry, which is asked by run-time type.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Node& Component::GetNode() const {
    if (!node_.Get()) throw NullReferenceError("component " + TypeName() + " is not on a node");
    return *node_.Get();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Node* n = node_.Get();
    // Without a node, or before creation, only the flag changes and no hook is requested.
    if (!n || !IsAlive() || !created_) return;
    if (enabled && n->ActiveInHierarchy()) n->GetScene().ActivateComponent(*this);
    // activeState_ keeps a component that is already inactive, such as one under an inactive node,
    // from being deactivated again.
    if (!enabled && activeState_) n->GetScene().DeactivateComponent(*this);
}

std::string Component::TypeName() const { return TypeRegistry::NameOf(typeid(*this)); }

int Component::ExecutionOrder() const { return TypeRegistry::ExecutionOrderOf(typeid(*this)); }

namespace {
// One function for all components; while null, ReleaseReferences does nothing.
void (*referenceReleaser)(Component&) = nullptr;
}

void Component::SetReferenceReleaser(void (*releaser)(Component&)) { referenceReleaser = releaser; }

void Component::ReleaseReferences() {
    if (referenceReleaser) referenceReleaser(*this);
}

void Component::Destroy() {
    if (!IsAlive() || !node_.Get()) return;
    node_.Get()->GetScene().RequestDestroy(*this);
}

}  // namespace engine
