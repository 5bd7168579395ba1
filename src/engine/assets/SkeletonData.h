#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"

namespace engine {

// The data of a skeletal animation as our stand-in draws it: named animations with their
// durations and one picture.
class SkeletonData : public Asset {
public:
    struct Animation {
        std::string name;
        float duration = 0;
    };

    AssetKind Kind() const override { return AssetKind::SkeletonData; }

    const std::vector<Animation>& Animations() const { return animations_; }
    // Absent (nullptr) when there is no animation of that name.
    const Animation* FindAnimation(std::string_view name) const;
    const Ref<Sprite>& Picture() const { return picture_; }

    // A repeated animation name is refused with std::invalid_argument.
    void AddAnimation(Animation animation);
    void SetPicture(Ref<Sprite> picture) { picture_ = std::move(picture); }

    void ForEachDependency(const std::function<void(const Asset&)>& fn) const override;

private:
    std::vector<Animation> animations_;
    Ref<Sprite> picture_;
};

}  // namespace engine
