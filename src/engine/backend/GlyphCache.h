#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/backend/DrawTarget.h"

struct _TTF_Font;

namespace engine {

// Glyph pictures for one draw target: each glyph is rasterised once per pixel size and style, in
// white, cropped to its ink, and kept as a texture that drawing tints per character.
class GlyphCache {
public:
    // The ink of one glyph. Offsets are pixels from the pen position on the baseline, y up.
    struct Glyph {
        DrawTarget::Picture* picture = nullptr;  // null: nothing to draw (a blank, or a failure)
        int width = 0;
        int height = 0;
        float left = 0;  // left edge of the ink
        float top = 0;   // top edge of the ink above the baseline
    };

    // Pixel sizes are kept in this range; larger text is drawn from the largest raster.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    GlyphCache(DrawTarget& target, std::string fontFile, int faceIndex = 0);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    static int ClampPixelSize(float pixels);
    const Glyph& Get(char32_t cp, bool bold, bool italic, int pixelSize);

    // How many glyphs have been rasterised since the cache was made.
    std::int64_t RasterCount() const { return rasterCount_; }
    std::size_t Size() const { return glyphs_.size(); }
    void Clear();

private:
    _TTF_Font* FontFor(int pixelSize);
    Glyph Raster(char32_t cp, bool bold, bool italic, int pixelSize);

    DrawTarget& target_;
    std::string fontFile_;
    int face_;
    std::unordered_map<int, _TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::int64_t rasterCount_ = 0;
    bool fontFailed_ = false;
};

}  // namespace engine
