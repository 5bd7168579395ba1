#include "engine/backend/TextureCache.h"

#include "engine/assets/Texture2D.h"

namespace engine {

TextureCache::TextureCache(DrawTarget& target) : target_(target) {
    discardListener_ = Texture2D::AddDiscardListener([this](std::uint64_t id) { Drop(id); });
}

TextureCache::~TextureCache() {
    Texture2D::RemoveDiscardListener(discardListener_);
    for (auto& [id, e] : entries_) target_.DestroyPicture(e.picture);
}

void TextureCache::Drop(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    target_.DestroyPicture(it->second.picture);
    entries_.erase(it);
}

bool TextureCache::Convert(const Texture2D& texture) {
    const auto& rgba = texture.Pixels();
    argb_.resize(rgba.size() / 4);
    bool opaque = true;
    for (std::size_t i = 0; i < argb_.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        argb_[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                   (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        opaque = opaque && p[3] == 255;
    }
    return opaque;
}

const TextureCache::Entry* TextureCache::Get(const Texture2D& texture) {
    int w = texture.Width();
    int h = texture.Height();
    bool drawable = w > 0 && h > 0 && texture.Pixels().size() == static_cast<std::size_t>(w) * h * 4;
    auto it = entries_.find(texture.InstanceId());
    if (it != entries_.end() && it->second.version != texture.Version()) {
        Entry& e = it->second;
        e.version = texture.Version();
        if (drawable && e.picture && e.width == w && e.height == h) {
            e.opaque = Convert(texture);
            if (target_.UpdatePicture(e.picture, w, h, argb_.data(), w * 4)) {
                ++updates_;
            } else {
                target_.DestroyPicture(e.picture);
                e.picture = nullptr;
            }
        } else {
            // Another size, or no pixels now: made again below.
            target_.DestroyPicture(e.picture);
            entries_.erase(it);
            it = entries_.end();
        }
    }
    if (it == entries_.end()) {
        Entry e;
        e.version = texture.Version();
        if (drawable) {
            ++uploads_;
            e.opaque = Convert(texture);
            e.width = w;
            e.height = h;
            e.picture = target_.CreatePicture(w, h, argb_.data(), w * 4);
        }
        it = entries_.emplace(texture.InstanceId(), e).first;
    }
    it->second.lastUse = frame_;
    // The copy of a big picture is not kept between frames.
    if (argb_.capacity() > 1 << 16) std::vector<std::uint32_t>().swap(argb_);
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
