#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/text/Color32.h"
#include "engine/text/Font.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextInfo.h"

namespace engine {

struct TextLayoutSettings {
    float fontSize = 36;
    Color32 color{};
    bool richText = true;
    bool wordWrap = true;
    float lineSpacing = 0;  // extra space between lines, in hundredths of the font size
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    Rect rect{};  // the area to fill, in local space; wrapping uses its width
};

// Lays out rich text against font metrics: markup, line-break opportunities (libunibreak, so
// CJK wraps between characters but not before closing punctuation), greedy wrapping that breaks
// a word only when it alone is wider than the line, alignment and line spacing. Buffers are
// kept between calls, so laying out again allocates nothing once they are large enough.
class TextLayout {
public:
    explicit TextLayout(Font& font = Font::Default()) : font_(&font) {}

    void Layout(std::string_view text, const TextLayoutSettings& settings, TextInfo& out);
    // Width of the widest line without wrapping, and the height when wrapped at wrapWidth
    // (no wrapping when wrapWidth <= 0).
    float PreferredWidth(std::string_view text, const TextLayoutSettings& settings);
    float PreferredHeight(std::string_view text, const TextLayoutSettings& settings, float wrapWidth);

    Font& GetFont() const { return *font_; }

private:
    struct Measured {
        float advance;
        bool visible;
    };
    void Prepare(std::string_view text, const TextLayoutSettings& settings);
    void BreakLines(bool wrap, float width);

    Font* font_;
    RichTextParser parser_;
    RichTextParser::Output parsed_;
    std::vector<Measured> measured_;
    std::vector<char32_t> cps_;  // the text as the line breaker reads it
    std::vector<char> breaks_;
    std::vector<std::pair<int, int>> lines_;
    TextInfo scratch_;  // first and last character of each line
};

}  // namespace engine
