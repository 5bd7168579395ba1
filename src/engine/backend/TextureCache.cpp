#include "engine/backend/TextureCache.h"

#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [id, e] : entries_) target_.DestroyPicture(e.picture);
}

const TextureCache::Entry* TextureCache::Get(const Texture2D& texture) {
    auto it = entries_.find(texture.InstanceId());
    if (it == entries_.end()) {
        Entry e;
        int w = texture.Width();
        int h = texture.Height();
        const auto& rgba = texture.Pixels();
        if (w > 0 && h > 0 && rgba.size() == static_cast<std::size_t>(w) * h * 4) {
            ++uploads_;
            std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
            e.opaque = true;
            for (std::size_t i = 0; i < argb.size(); ++i) {
                const std::uint8_t* p = &rgba[i * 4];
                argb[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
                e.opaque = e.opaque && p[3] == 255;
            }
            e.picture = target_.CreatePicture(w, h, argb.data(), w * 4);
        }
        it = entries_.emplace(texture.InstanceId(), e).first;
    }
    it->second.lastUse = frame_;
    return it->second.picture ? &it->second : nullptr;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUse > kKeepFrames) {
            target_.DestroyPicture(it->second.picture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
