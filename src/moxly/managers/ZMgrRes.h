#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/AsyncLoad.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "moxly/ZSingleton.h"

namespace moxly {

// The resource manager: assets loaded once at start-up, one cache per kind, keyed by the
// asset's name (exact). The caches are only ever added to; ZPreloadRes fills them.
class ZMgrRes : public ZSingleton<ZMgrRes> {
public:
    using TextLoad = engine::AsyncLoad<std::optional<std::string>>;

    std::unordered_map<std::string, engine::Ref<engine::Texture2D>> Textures;
    std::unordered_map<std::string, engine::Ref<engine::SpriteAtlas>> SpriteAtlases;
    std::unordered_map<std::string, engine::Ref<engine::ObjectTemplate>> Prefabs;
    std::unordered_map<std::string, engine::Ref<engine::AudioClip>> Audios;

    // Reads a text file of the shipped-data folder on a later frame: completes with the text,
    // or logs the read's error and completes with nothing. A path that leaves the folder makes
    // the load fail at once with that exception (ResourcePathError).
    static engine::Ref<TextLoad> LoadStreamingAssetsText(std::string_view uri);
};

}  // namespace moxly
