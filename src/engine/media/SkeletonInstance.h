#pragma once

#include <string>

#include "engine/assets/SkeletonData.h"
#include "engine/core/Ref.h"
#include "engine/media/AnimationState.h"
#include "engine/media/SkeletonPose.h"

namespace engine {

class FieldVisitor;

// What the two skeleton components (in the world and in a canvas) share: the skeleton data
// they are given, the data they show since they were last initialised, the animation state
// and the stored fields.
class SkeletonInstance {
public:
    Ref<SkeletonData> skeletonDataAsset;  // the data to show from the next initialisation
    std::string startingAnimation;        // set on track 0 at initialisation when not empty
    bool startingLoop = true;
    float timeScale = 1;

    void Fields(FieldVisitor& v);

    bool IsInitialized() const { return initialized_; }
    // Starts again from skeletonDataAsset: the tracks are emptied and what was shown goes; no
    // data shows nothing. Without overwrite, an instance already initialised stays as it is.
    void Initialize(bool overwrite);
    // Throws std::logic_error before the first initialisation.
    AnimationState& State();
    const AnimationState& State() const;
    // The data shown now (absent when none).
    const Ref<SkeletonData>& Shown() const { return state_.Data(); }

    void Update(float gameDelta) { state_.Update(gameDelta * timeScale); }
    SkeletonPose Pose() const;

private:
    AnimationState state_;
    bool initialized_ = false;
};

}  // namespace engine
