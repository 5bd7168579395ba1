/*
 * Picks a skeleton component on its own object at start and queues the configured animation on
 * track 0.
 */
#include "game/SpineDelayAnimation.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(game::SpineDelayAnimation, engine::ExecutionOrder::Default);

namespace game {

void SpineDelayAnimation::Fields(engine::FieldVisitor& v) { v.Field("Animation", Animation); }

void SpineDelayAnimation::OnStarted() {
    // The world skeleton or its UI form, whichever the object carries.
    engine::AnimationState* state = nullptr;
    // With both components present the world skeleton wins, because the UI form is looked up only
    // when the first lookup finds nothing.
    if (auto world = GetNode().GetComponent<engine::SkeletonAnimation>()) {
        state = &world->GetAnimationState();
    } else if (auto ui = GetNode().GetComponent<engine::SkeletonGraphic>()) {
        state = &ui->GetAnimationState();
    }
    // Stops with the object's path in the message instead of going on to dereference a null state.
    if (!state) throw engine::NullReferenceError("SpineDelayAnimation on " + GetNode().Path() + ": no skeleton on the object");
    state->AddAnimation(0, Animation, true, 0);
}

}  // namespace game
