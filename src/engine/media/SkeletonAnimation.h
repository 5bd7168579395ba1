#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/media/SkeletonInstance.h"

namespace engine {

// A skeleton-animated character in the world, drawn by the main camera at its node's transform
// (SpriteRenderer::PixelsPerUnit picture pixels to a world unit, the picture's pivot at the
// node) and sorted with the sprite renderers. It initialises itself when first activated and
// plays on game time. A SkeletonRenderTexture on the same node draws it as one picture with
// that component's tint.
class SkeletonAnimation : public Component {
public:
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override;

    const Ref<SkeletonData>& SkeletonDataAsset() const { return skeleton_.skeletonDataAsset; }
    // Shown from the next Initialize(true).
    void SetSkeletonDataAsset(Ref<SkeletonData> data) { skeleton_.skeletonDataAsset = std::move(data); }
    void Initialize(bool overwrite) { skeleton_.Initialize(overwrite); }
    // Initialises first when that has not happened yet.
    AnimationState& GetAnimationState();

    SkeletonInstance& Skeleton() { return skeleton_; }
    const SkeletonInstance& Skeleton() const { return skeleton_; }

protected:
    void OnActivated() override { skeleton_.Initialize(false); }
    void OnFrame() override;

private:
    SkeletonInstance skeleton_;
};

}  // namespace engine
