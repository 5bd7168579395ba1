#pragma once

namespace engine {

// What an asset is, for code that files assets by kind. A type that specialises another kind
// keeps its base's kind unless it is a different thing to its users (a render texture is no
// plain texture).
enum class AssetKind {
    Text,
    Texture,
    RenderTexture,
    Sprite,
    SpriteAtlas,
    AudioClip,
    ObjectTemplate,
    SkeletonData,
    Other,
};

const char* AssetKindName(AssetKind kind);

}  // namespace engine
