/*
 * Turns a code point, style and pixel size into a cropped white picture held by the draw target,
 * and keeps the result so that a repeat is only a map lookup. Get clamps the size, packs the
 * request into one key and, on a miss, has Raster render it with the font that FontFor opens for
 * that size. Failures are kept too, as glyphs with a null picture. The pictures are made and
 * destroyed through target_, so the target must outlive the cache.
 */
#include "engine/backend/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Bits 0 to 31 hold the code point, bit 32 bold, bit 33 italic, and the size starts at bit 34, so
// the fields cannot overlap. Get clamps the size to 1..256 first, which keeps negative values out
// of the shift.
std::uint64_t Key(char32_t cp, bool bold, bool italic, int pixelSize) {
    return static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(bold) << 32) |
           (static_cast<std::uint64_t>(italic) << 33) | (static_cast<std::uint64_t>(pixelSize) << 34);
}

}  // namespace

GlyphCache::GlyphCache(DrawTarget& target, std::string fontFile, int faceIndex)
    : target_(target), fontFile_(std::move(fontFile)), face_(faceIndex) {}

GlyphCache::~GlyphCache() {
    Clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// Ends the life of references handed out by Get. Open fonts and the raster count stay.
void GlyphCache::Clear() {
    for (auto& [key, g] : glyphs_) {
        target_.DestroyPicture(g.picture);
    }
    glyphs_.clear();
}

int GlyphCache::ClampPixelSize(float pixels) {
    if (!(pixels > kMinPixelSize)) return kMinPixelSize;  // NaN too
    // Testing the limit before lround keeps huge and infinite values out of the int conversion.
    if (pixels >= kMaxPixelSize) return kMaxPixelSize;
    return std::max(kMinPixelSize, static_cast<int>(std::lround(pixels)));
}

_TTF_Font* GlyphCache::FontFor(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    // One failure stops further attempts, so the error is logged once and not per glyph. Sizes
    // already open still work, since the lookup comes first.
    if (fontFailed_) return nullptr;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("glyphs: cannot start SDL_ttf: ") + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, face_);
    if (!font) {
        Log::Error("glyphs: cannot open the font " + fontFile_ + ": " + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

const GlyphCache::Glyph& GlyphCache::Get(char32_t cp, bool bold, bool italic, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::uint64_t key = Key(cp, bold, italic, pixelSize);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // References into an unordered_map survive later insertions, so the returned glyph stays valid
    // until Clear.
    return glyphs_.emplace(key, Raster(cp, bold, italic, pixelSize)).first->second;
}

GlyphCache::Glyph GlyphCache::Raster(char32_t cp, bool bold, bool italic, int pixelSize) {
    ++rasterCount_;
    Glyph glyph;
    TTF_Font* font = FontFor(pixelSize);
    if (!font || cp > 0x10FFFF) return glyph;
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // One font object serves every style of its size, so the style must be set before metrics are
    // read or the glyph is rendered.
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return glyph;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) return glyph;
    }
    // Crop to the ink: the rendered cell is a whole line high and mostly empty.
    SDL_LockSurface(s);
    // The bounds start inverted: a glyph without ink leaves x1 at -1 and gets no picture.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0) {
        int w = x1 - x0 + 1;
        int h = y1 - y0 + 1;
        // Points at the top left ink pixel; passing the full surface pitch makes each row step
        // over the cropped columns.
        const auto* first = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y0 * s->pitch + x0 * 4);
        glyph.picture = target_.CreatePicture(w, h, first, s->pitch);
        if (glyph.picture) {
            glyph.width = w;
            glyph.height = h;
            // The rendered cell starts at the pen (or at the ink when it reaches left of the
            // pen) and its first row is the font's ascent above the baseline.
            glyph.left = static_cast<float>(std::min(0, minX) + x0);
            // With an ascent of 30 and the first ink in row 8, the top lies 22 pixels above the
            // baseline.
            glyph.top = static_cast<float>(TTF_FontAscent(font) - y0);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return glyph;
}

}  // namespace engine
