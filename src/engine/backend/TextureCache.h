#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/DrawTarget.h"

namespace engine {

class Texture2D;

// Texture assets made into pictures of one draw target, once per asset. A texture whose pixels
// changed (its version moved on) has its picture updated in place. A texture not drawn for a
// while is dropped, so assets that were unloaded do not stay on the device; one that is
// released or destroyed goes at once.
class TextureCache {
public:
    struct Entry {
        DrawTarget::Picture* picture = nullptr;
        bool opaque = false;  // no pixel is transparent: drawable without blending
        std::int64_t lastUse = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
    };

    static constexpr std::int64_t kKeepFrames = 120;

    explicit TextureCache(DrawTarget& target);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the texture is empty or cannot be made into a picture (tried once per version).
    const Entry* Get(const Texture2D& texture);
    // Call once per drawn frame.
    void EndFrame();

    std::size_t Size() const { return entries_.size(); }
    // Pictures made and pictures updated in place.
    std::int64_t UploadCount() const { return uploads_; }
    std::int64_t UpdateCount() const { return updates_; }

private:
    // ARGB copy of count of the texture's pixels from the first in argb_; whether all are opaque.
    bool Convert(const Texture2D& texture, std::size_t first, std::size_t count);

    static constexpr int kCopyPixels = 1 << 16;  // argb_ is kept between frames up to this size
    void Drop(std::uint64_t id);

    DrawTarget& target_;
    std::unordered_map<std::uint64_t, Entry> entries_;  // by instance id, never reused
    std::vector<std::uint32_t> argb_;
    std::int64_t frame_ = 0;
    std::int64_t uploads_ = 0;
    std::int64_t updates_ = 0;
    int discardListener_ = 0;
};

}  // namespace engine
