/*
 * Keeps one animation state that Initialize rebuilds from the assigned data, and turns its tracks
 * into a pose for drawing; newly assigned data shows only after Initialize(true).
 */
#include "engine/media/SkeletonInstance.h"

#include <stdexcept>

#include "engine/serial/FieldVisitor.h"

namespace engine {

void SkeletonInstance::Fields(FieldVisitor& v) {
    v.Field("skeletonDataAsset", skeletonDataAsset);
    v.Field("startingAnimation", startingAnimation);
    v.Field("startingLoop", startingLoop);
    v.Field("timeScale", timeScale);
}

void SkeletonInstance::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    initialized_ = true;
    state_ = AnimationState(skeletonDataAsset);
    // Must follow the new state above, which would otherwise replace the track set here.
    if (skeletonDataAsset && !startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

AnimationState& SkeletonInstance::State() {
    if (!initialized_) throw std::logic_error("the skeleton has not been initialised");
    return state_;
}

const AnimationState& SkeletonInstance::State() const {
    if (!initialized_) throw std::logic_error("the skeleton has not been initialised");
    return state_;
}

SkeletonPose SkeletonInstance::Pose() const {
    // Unlike State(), gives an empty pose before initialisation or without data instead of
    // throwing.
    if (!initialized_ || !state_.Data()) return {};
    return SkeletonPose::Of(*state_.Data(), state_);
}

}  // namespace engine
