/*
 * Opens a font file through SDL_ttf and hands out glyph measurements divided by the reference
 * size, so callers just multiply by their own font size. The constructor opens a regular and a
 * bold handle and reads the line metrics; Glyph answers from its cache and calls Measure on a
 * miss. If no handle could be opened, the default line metrics stay in force and Measure returns a
 * made-up box.
 */
#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool EnsureTtf() {
    // The result is kept for the whole run, so a failed start is logged once and not tried again.
    static bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("font system failed to start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace

Font::Font(std::string file, int faceIndex) : file_(std::move(file)), face_(faceIndex) {
    if (!EnsureTtf()) return;
    regular_ = TTF_OpenFontIndex(file_.c_str(), kReferenceSize, face_);
    if (!regular_) {
        Log::Error("cannot open font '" + file_ + "': " + TTF_GetError() + "; using fallback metrics");
        return;
    }
    // The style belongs to the handle, so bold needs one of its own. If this open fails, Measure
    // uses the regular handle for bold as well.
    bold_ = TTF_OpenFontIndex(file_.c_str(), kReferenceSize, face_);
    if (bold_) TTF_SetFontStyle(bold_, TTF_STYLE_BOLD);
    float ref = static_cast<float>(kReferenceSize);
    ascent_ = static_cast<float>(TTF_FontAscent(regular_)) / ref;
    descent_ = static_cast<float>(TTF_FontDescent(regular_)) / ref;
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(regular_)) / ref;
}

Font::~Font() {
    if (TTF_WasInit() == 0) return;  // the font system is already shut down
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
}

Font& Font::Default() {
    static Font* font = new Font(FS_FONT_FILE, 0);  // never freed: outlives every text
    return *font;
}

// The reference stays valid as long as the font: pages never move once made, and unordered_map
// keeps its elements in place when it grows.
const GlyphMetrics& Font::Glyph(char32_t cp, bool bold) {
    int k = bold ? 1 : 0;
    if (cp < 0x10000) {
        // The high byte picks the page and the low byte the slot: 0x4E2D is slot 0x2D of page
        // 0x4E.
        auto& page = bmp_[k][cp >> 8];
        if (!page) page = std::make_unique<GlyphPage>();
        const auto i = cp & 0xFF;
        if (!page->known[i]) {
            page->glyph[i] = Measure(cp, bold);
            page->known[i] = 1;
        }
        return page->glyph[i];
    }
    auto it = astral_[k].find(cp);
    if (it == astral_[k].end()) it = astral_[k].emplace(cp, Measure(cp, bold)).first;
    return it->second;
}

GlyphMetrics Font::Measure(char32_t cp, bool bold) {
    GlyphMetrics g;
    TTF_Font* f = bold && bold_ ? bold_ : regular_;
    if (f) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        g.provided = TTF_GlyphIsProvided32(f, cp) != 0;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            float ref = static_cast<float>(kReferenceSize);
            g.minX = static_cast<float>(minx) / ref;
            g.maxX = static_cast<float>(maxx) / ref;
            g.minY = static_cast<float>(miny) / ref;
            g.maxY = static_cast<float>(maxy) / ref;
            g.advance = static_cast<float>(adv) / ref;
            return g;
        }
        g.provided = false;
    }
    // Fallback: a plain box, wide for East Asian characters.
    g.advance = IsWide(cp) ? 1.0f : 0.5f;
    // The box is inset by 0.05 on both sides, so a wide one spans 0.05 to 0.95. Bold widens the
    // advance afterwards and leaves the box as it is.
    g.minX = 0.05f;
    g.maxX = g.advance - 0.05f;
    g.minY = 0;
    g.maxY = 0.7f;
    if (bold) g.advance += 0.1f;
    return g;
}

}  // namespace engine
