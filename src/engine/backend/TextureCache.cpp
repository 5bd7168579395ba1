#include "engine/backend/TextureCache.h"

#include <SDL.h>

#include "engine/assets/Texture2D.h"
#include "engine/core/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [id, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
}

const TextureCache::Entry* TextureCache::Get(const Texture2D& texture) {
    auto it = entries_.find(texture.InstanceId());
    if (it == entries_.end()) {
        Entry e;
        int w = texture.Width();
        int h = texture.Height();
        const auto& pixels = texture.Pixels();
        if (w > 0 && h > 0 && pixels.size() == static_cast<std::size_t>(w) * h * 4) {
            ++uploads_;
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            if (e.texture) {
                SDL_UpdateTexture(e.texture, nullptr, pixels.data(), w * 4);
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                e.opaque = true;
                for (std::size_t i = 3; i < pixels.size() && e.opaque; i += 4) e.opaque = pixels[i] == 255;
            } else {
                Log::Error("texture '" + texture.Name() + "' not drawn: " + SDL_GetError());
            }
        }
        it = entries_.emplace(texture.InstanceId(), e).first;
    }
    it->second.lastUse = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUse > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
