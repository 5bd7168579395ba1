#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/GlyphMetrics.h"

struct _TTF_Font;

namespace engine {

// The font that lays out every text, read through SDL_ttf at one reference size and scaled
// linearly, so layout is the same with or without a window. Metrics are cached per code
// point (regular and bold). Without the font file, fixed fallback metrics keep layout
// deterministic and an error is logged once.
class Font {
public:
    explicit Font(std::string file, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The project's font (FS_FONT_FILE, face 0), opened on first use.
    static Font& Default();

    bool IsLoaded() const { return regular_ != nullptr; }
    const std::string& File() const { return file_; }
    int FaceIndex() const { return face_; }

    // Per unit of font size.
    const GlyphMetrics& Glyph(char32_t cp, bool bold = false);
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative, below the baseline
    float LineHeight() const { return lineHeight_; }

    static constexpr int kReferenceSize = 64;

private:
    GlyphMetrics Measure(char32_t cp, bool bold);

    // 256 code points of the basic multilingual plane.
    struct GlyphPage {
        std::array<GlyphMetrics, 256> glyph{};
        std::array<std::uint8_t, 256> known{};
    };

    std::string file_;
    int face_;
    _TTF_Font* regular_ = nullptr;
    _TTF_Font* bold_ = nullptr;
    float ascent_ = 0.8f;
    float descent_ = -0.2f;
    float lineHeight_ = 1.2f;
    // The basic multilingual plane in pages made as their first glyph is asked for (a text
    // touches a few: whole tables cost megabytes at start-up), the rest in maps.
    std::array<std::unique_ptr<GlyphPage>, 256> bmp_[2];
    std::unordered_map<char32_t, GlyphMetrics> astral_[2];
};

}  // namespace engine
