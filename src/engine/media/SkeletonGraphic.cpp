/*
 * Drives a skeleton instance as a Graphic, calling Touch after each Initialize and each frame's
 * update.
 */
#include "engine/media/SkeletonGraphic.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::SkeletonGraphic, engine::ExecutionOrder::Animation);

namespace engine {

void SkeletonGraphic::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    skeleton_.Fields(v);
}

void SkeletonGraphic::Initialize(bool overwrite) {
    skeleton_.Initialize(overwrite);
    Touch();
}

AnimationState& SkeletonGraphic::GetAnimationState() {
    // Goes through this class's own Initialize, so each request for the state also calls Touch.
    Initialize(false);
    return skeleton_.State();
}

void SkeletonGraphic::OnFrame() {
    skeleton_.Update(Time::Delta());
    Touch();
}

}  // namespace engine
