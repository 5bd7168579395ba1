#pragma once

#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// Pictures of materials and products from the sprite atlas "ItemIcon" of the resource cache.
class ZUIItemIcon {
public:
    ZUIItemIcon() = delete;

    static constexpr const char* AtlasName = "ItemIcon";

    // The atlas sprite of that name, or none when the atlas has no such sprite. Without the
    // atlas in the cache: engine::NullReferenceError naming it.
    static engine::Ref<engine::Sprite> Get(const std::string& name);
    // The image shows that sprite at its native size.
    static void Show(engine::Image& image, const std::string& name);
};

}  // namespace game
