/*
 * Lists a camera in its scene's registry while it is active, so that the best one can be chosen
 * from there.
 */
#include "engine/media/VirtualCamera.h"

#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/VirtualCameraRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::VirtualCamera, engine::ExecutionOrder::Default);

namespace engine {

void VirtualCamera::Fields(FieldVisitor& v) {
    v.Field("Priority", Priority);
}

void VirtualCamera::OnActivated() {
    auto& registry = GetNode().GetScene().Service<VirtualCameraRegistry>();
    // A new stamp on each activation lets a camera switched off and on again win among equal
    // priorities.
    activationStamp_ = registry.NextStamp();
    registry.Add(*this);
}

void VirtualCamera::OnDeactivated() {
    // Not created here: a scene going away without one has nothing to forget.
    if (auto* registry = GetNode().GetScene().FindService<VirtualCameraRegistry>()) registry->Remove(*this);
}

}  // namespace engine
