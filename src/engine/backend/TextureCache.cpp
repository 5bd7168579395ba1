/*
 * Makes textures into pictures of a draw target and keeps them by instance id. Get converts RGBA
 * bytes to ARGB in argb_ and hands them to the target, either to make a picture or to refresh one
 * whose version is behind. Get also stamps each entry with the current frame, which EndFrame
 * advances and compares to drop idle entries.
 */
#include "engine/backend/TextureCache.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/assets/Texture2D.h"

namespace engine {

TextureCache::TextureCache(DrawTarget& target) : target_(target) {
    discardListener_ = Texture2D::AddDiscardListener([this](std::uint64_t id) { Drop(id); });
}

TextureCache::~TextureCache() {
    // The listener captures this, so it goes before the entries do. The target is still called
    // here and must outlive the cache.
    Texture2D::RemoveDiscardListener(discardListener_);
    for (auto& [id, e] : entries_) target_.DestroyPicture(e.picture);
}

void TextureCache::Drop(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    target_.DestroyPicture(it->second.picture);
    entries_.erase(it);
}

bool TextureCache::Convert(const Texture2D& texture, std::size_t first, std::size_t count) {
    argb_.resize(count);
    // Whole words and no early exit, so that the loop is vectorised.
    std::uint32_t alphas = 0xFFFFFFFFu;
    const std::uint8_t* rgba = texture.Pixels().data() + first * 4;
    std::uint32_t* out = argb_.data();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t v = 0;
        std::memcpy(&v, rgba + i * 4, 4);
        // Bytes 11 22 33 FF load as 0xFF332211 here; swapping red and blue gives 0xFF112233.
        if constexpr (std::endian::native == std::endian::little) {
            out[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            alphas &= v >> 24;
        } else {
            out[i] = (v >> 8) | (v << 24);
            alphas &= v & 0xFFu;
        }
    }
    // The AND of all alphas stays 255 only if each one is 255.
    return alphas == 255;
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
            // A few rows at a time through a small copy: a captured screen is updated without
            // a screen-sized buffer made and let go each time.
            const int rows = std::max(1, kCopyPixels / w);
            bool opaque = true, updated = true;
            // At width 1920 a strip has 65536 / 1920 = 34 rows, so 1080 rows take 32 strips, the
            // last of 26.
            for (int y = 0; y < h && updated; y += rows) {
                int n = std::min(rows, h - y);
                // Convert stands left of the && so that it still runs after a strip with
                // transparency; otherwise argb_ would hold the previous strip's pixels.
                opaque = Convert(texture, static_cast<std::size_t>(y) * w, static_cast<std::size_t>(n) * w) && opaque;
                updated = target_.UpdatePicture(e.picture, w, h, y, n, argb_.data(), w * 4);
            }
            e.opaque = opaque;
            if (updated) {
                ++updates_;
            } else {
                // The entry stays with a null picture and the new version, so Get returns null
                // without trying again until the version changes.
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
            e.opaque = Convert(texture, 0, static_cast<std::size_t>(w) * h);
            e.width = w;
            e.height = h;
            e.picture = target_.CreatePicture(w, h, argb_.data(), w * 4);
        }
        it = entries_.emplace(texture.InstanceId(), e).first;
    }
    it->second.lastUse = frame_;
    // The copy of a big picture is not kept between frames.
    if (argb_.capacity() > kCopyPixels) std::vector<std::uint32_t>().swap(argb_);
    // The map's elements do not move on a rehash, so the pointer holds until this entry is erased.
    return it->second.picture ? &it->second : nullptr;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 goes when frame_ reaches 131.
        if (frame_ - it->second.lastUse > kKeepFrames) {
            target_.DestroyPicture(it->second.picture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
