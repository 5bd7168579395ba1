/*
 * Passes component calls on to the skeleton instance, which it advances by the game delta each
 * frame.
 */
#include "engine/media/SkeletonAnimation.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::SkeletonAnimation, engine::ExecutionOrder::Animation);

namespace engine {

void SkeletonAnimation::Fields(FieldVisitor& v) {
    skeleton_.Fields(v);
    v.Field("color", color);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
}

AnimationState& SkeletonAnimation::GetAnimationState() {
    // Without overwrite, so asking for the state does not ask for a rebuild of a skeleton already
    // set up.
    skeleton_.Initialize(false);
    return skeleton_.State();
}

void SkeletonAnimation::OnFrame() { skeleton_.Update(Time::Delta()); }

}  // namespace engine
