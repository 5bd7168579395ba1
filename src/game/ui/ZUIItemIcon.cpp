/*
 * Looks pictures up by name in one cached atlas, so callers need neither the atlas nor its key.
 */
#include "game/ui/ZUIItemIcon.h"

#include "engine/core/NullReferenceError.h"
#include "moxly/managers/ZMgrRes.h"

namespace game {

engine::Ref<engine::Sprite> ZUIItemIcon::Get(const std::string& name) {
    const auto& atlases = moxly::ZMgrRes::Instance().SpriteAtlases;
    auto it = atlases.find(AtlasName);
    // An entry that holds no atlas counts as not loaded too.
    if (it == atlases.end() || !it->second) {
        throw engine::NullReferenceError(std::string("the sprite atlas \"") + AtlasName + "\" is not loaded");
    }
    return it->second->GetSprite(name);
}

void ZUIItemIcon::Show(engine::Image& image, const std::string& name) {
    image.SetSprite(Get(name));
    image.SetNativeSize();
}

}  // namespace game
