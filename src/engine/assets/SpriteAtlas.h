#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"

namespace engine {

// A packed set of sprites found by name.
class SpriteAtlas : public Asset {
public:
    AssetKind Kind() const override { return AssetKind::SpriteAtlas; }

    // Absent when the atlas has no sprite of that name (names compare exactly).
    Ref<Sprite> GetSprite(std::string_view name) const;
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::vector<Ref<Sprite>>& Sprites() const { return sprites_; }
    // A later sprite of a name already present is refused with std::invalid_argument.
    void AddSprite(Ref<Sprite> sprite);

    void ForEachDependency(const std::function<void(const Asset&)>& fn) const override;

private:
    std::vector<Ref<Sprite>> sprites_;
};

}  // namespace engine
