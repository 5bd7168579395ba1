/*
 * Each update advances the running blend, asks the scene's registry for the best camera, starts or
 * drops a blend if the choice changed, and then writes the resulting position to the node. The
 * last output is kept, so a new blend can start from it.
 */
#include "engine/media/CameraBrain.h"

#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/VirtualCameraRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::CameraBrain, engine::ExecutionOrder::Default);

namespace engine {

void CameraBrain::Fields(FieldVisitor& v) {
    v.Field("DefaultBlendDuration", DefaultBlendDuration);
    v.Field("IgnoreTimeScale", IgnoreTimeScale);
}

void CameraBrain::OnAfterFrame() {
    const Time& time = GetNode().GetScene().GetTime();
    UpdateBrain(IgnoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void CameraBrain::UpdateBrain(float deltaTime) {
    Node& node = GetNode();
    auto* registry = node.GetScene().FindService<VirtualCameraRegistry>();
    Ref<VirtualCamera> best = registry ? registry->Best() : Ref<VirtualCamera>();

    // Time passes before the choice is made, so a blend begun in this update shows its starting
    // point first.
    if (blend_) {
        blend_->TimeInBlend += deltaTime;
        if (blend_->IsComplete()) blend_.reset();
    }

    if (best != active_) {
        // placed_ stays true when no camera is live, so a camera that appears later is blended to
        // from the last position; only the very first one cuts.
        if (best && placed_ && DefaultBlendDuration > 0) {
            CameraBlend blend;
            // A blend cut short goes on from where the brain is, not from its old camera.
            if (!blend_ && active_) blend.From = active_;
            blend.FromPosition = position_;
            blend.To = best;
            blend.Duration = DefaultBlendDuration;
            blend_ = blend;
        } else {
            blend_.reset();
        }
        active_ = best;
    }
    if (!active_) {
        // Nothing to follow: stay where the brain is (and let a destroyed camera go).
        active_ = nullptr;
        blend_.reset();
        return;
    }

    position_ = blend_ ? blend_->Position() : active_->Position();
    placed_ = true;
    node.SetPosition(position_);
}

}  // namespace engine
