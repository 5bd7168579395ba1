#pragma once

#include "engine/media/SkeletonInstance.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton-animated character drawn as part of a canvas: the picture fitted into the
// rectangle (aspect kept, centred), tinted by the colour; faded as one picture. It initialises
// itself when first activated and plays on game time. Not a raycast target unless set.
class SkeletonGraphic : public Graphic {
public:
    SkeletonGraphic() { raycastTarget = false; }

    void Fields(FieldVisitor& v) override;

    const Ref<SkeletonData>& SkeletonDataAsset() const { return skeleton_.skeletonDataAsset; }
    void SetSkeletonDataAsset(Ref<SkeletonData> data) { skeleton_.skeletonDataAsset = std::move(data); }
    void Initialize(bool overwrite);
    AnimationState& GetAnimationState();

    SkeletonInstance& Skeleton() { return skeleton_; }
    const SkeletonInstance& Skeleton() const { return skeleton_; }

protected:
    void OnActivated() override { Initialize(false); }
    void OnFrame() override;

private:
    SkeletonInstance skeleton_;
};

}  // namespace engine
