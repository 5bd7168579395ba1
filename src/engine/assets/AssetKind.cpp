/*
 * Maps an asset kind to a fixed name through a switch with one case for each enumerator.
 */
#include "engine/assets/AssetKind.h"

namespace engine {

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: return "Text";
        case AssetKind::Texture: return "Texture";
        case AssetKind::RenderTexture: return "RenderTexture";
        case AssetKind::Sprite: return "Sprite";
        case AssetKind::SpriteAtlas: return "SpriteAtlas";
        case AssetKind::AudioClip: return "AudioClip";
        case AssetKind::ObjectTemplate: return "ObjectTemplate";
        case AssetKind::SkeletonData: return "SkeletonData";
        case AssetKind::Other: return "Other";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

}  // namespace engine
