#pragma once

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

// Pictures uploaded to one renderer, once per texture asset. A texture not drawn for a while
// is dropped, so assets that were unloaded do not stay on the device.
class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // no pixel is transparent: drawable without blending
        std::int64_t lastUse = 0;
    };

    static constexpr std::int64_t kKeepFrames = 120;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the texture is empty or cannot be uploaded (logged once per texture).
    const Entry* Get(const Texture2D& texture);
    // Call once per drawn frame.
    void EndFrame();

    std::size_t Size() const { return entries_.size(); }
    std::int64_t UploadCount() const { return uploads_; }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;  // by instance id, never reused
    std::int64_t frame_ = 0;
    std::int64_t uploads_ = 0;
};

}  // namespace engine
