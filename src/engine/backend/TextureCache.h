#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/backend/DrawTarget.h"

namespace engine {

class Texture2D;

// Texture assets made into pictures of one draw target, once per asset. A texture not drawn for a while
// is dropped, so assets that were unloaded do not stay on the device.
class TextureCache {
public:
    struct Entry {
        DrawTarget::Picture* picture = nullptr;
        bool opaque = false;  // no pixel is transparent: drawable without blending
        std::int64_t lastUse = 0;
    };

    static constexpr std::int64_t kKeepFrames = 120;

    explicit TextureCache(DrawTarget& target) : target_(target) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the texture is empty or cannot be made into a picture (tried once per texture).
    const Entry* Get(const Texture2D& texture);
    // Call once per drawn frame.
    void EndFrame();

    std::size_t Size() const { return entries_.size(); }
    std::int64_t UploadCount() const { return uploads_; }

private:
    DrawTarget& target_;
    std::unordered_map<std::uint64_t, Entry> entries_;  // by instance id, never reused
    std::int64_t frame_ = 0;
    std::int64_t uploads_ = 0;
};

}  // namespace engine
