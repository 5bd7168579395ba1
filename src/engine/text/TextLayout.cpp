/*
 * Places the characters of a marked-up text in a rectangle and reports its lines, links and size.
 * Prepare fills parallel arrays with one entry per character: style, code point and advance.
 * BreakLines cuts them into index ranges; Layout measures each range, stacks the baselines
 * downwards from zero and then shifts everything into the rectangle. The arrays are members reused
 * between calls, so Layout and the Preferred methods overwrite each other's working data.
 */
#include "engine/text/TextLayout.h"

#include <linebreak.h>

#include <algorithm>

namespace engine {

namespace {

// A blank never forces a wrap, and blanks at the end of a line add nothing to its width.
bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == 0x3000 || cp == 0xA0 || cp == 0x200B ||
           cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x2000 && cp <= 0x200A);
}

void EnsureUnibreak() {
    static bool done = [] {
        init_linebreak();
        return true;
    }();
    (void)done;
}

}  // namespace

void TextLayout::Prepare(std::string_view text, const TextLayoutSettings& s) {
    parser_.Parse(text, s.color, s.fontSize, s.richText, parsed_);
    std::size_t n = parsed_.chars.size();
    measured_.resize(n);
    cps_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ParsedChar& c = parsed_.chars[i];
        // libunibreak takes U+FFFF for the end of the text and asserts on what follows; U+FFFE
        // is unassigned too, so the breaks around it are the same.
        cps_[i] = c.cp == 0xFFFF ? char32_t{0xFFFE} : c.cp;
        // Line breaks and the zero-width space get no advance, whatever the font reports for them.
        // A tab is as wide as four spaces wherever it stands, without tab stops.
        float adv;
        if (c.cp == U'\n' || c.cp == U'\r' || c.cp == 0x200B) adv = 0;
        else if (c.cp == U'\t') adv = font_->Glyph(U' ', c.bold).advance * 4 * c.size;
        else adv = font_->Glyph(c.cp, c.bold).advance * c.size;
        measured_[i] = {adv, !IsBlank(c.cp)};
    }
}

// Makes inclusive ranges that together cover each character once, with a '\n' as the last one of
// its line. The width is used only when wrap is set, and breaks_ is filled only then.
void TextLayout::BreakLines(bool wrap, float width) {
    std::size_t n = cps_.size();
    lines_.clear();
    if (n == 0) return;
    if (wrap) {
        EnsureUnibreak();
        breaks_.resize(n);
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(cps_.data()), n, "zh", breaks_.data());
    }
    std::size_t start = 0;
    while (start < n) {
        float x = 0;
        std::size_t end = n - 1;  // last character of this line
        for (std::size_t i = start; i < n; ++i) {
            if (cps_[i] == U'\n') {
                end = i;
                break;
            }
            // i > start leaves at least one character on a line, so the outer loop advances even
            // when the width is narrower than a glyph. The small tolerance keeps rounding in the
            // sum from wrapping text that fits exactly.
            if (wrap && measured_[i].visible && i > start && x + measured_[i].advance > width + 0.001f) {
                // Break after the last opportunity on this line, or else right before this character.
                end = i - 1;
                // breaks_[k] tells whether a line may end after character k. If the d of "ab cd"
                // overflows, the search goes back from c to the space, and the next line starts
                // with c.
                for (std::size_t k = i; k-- > start;) {
                    if (breaks_[k] == LINEBREAK_ALLOWBREAK || breaks_[k] == LINEBREAK_MUSTBREAK) {
                        end = k;
                        break;
                    }
                }
                break;
            }
            x += measured_[i].advance;
        }
        lines_.push_back({static_cast<int>(start), static_cast<int>(end)});
        start = end + 1;
    }
    // A final line break opens an empty last line.
    if (cps_[n - 1] == U'\n') lines_.push_back({static_cast<int>(n), static_cast<int>(n) - 1});
}

void TextLayout::Layout(std::string_view text, const TextLayoutSettings& s, TextInfo& out) {
    Prepare(text, s);
    BreakLines(s.wordWrap && s.rect.width > 0, s.rect.width);
    std::size_t n = parsed_.chars.size();
    // Entries from an earlier layout are not cleared, so the loop at the end has to write every
    // field, vertexColors included.
    out.characterInfo.resize(n);
    out.lineInfo.clear();
    out.linkInfo.clear();
    out.characterCount = static_cast<int>(n);
    out.width = 0;

    // Lines: metrics from the largest size on each line, then the baselines top down.
    float spacing = s.lineSpacing * s.fontSize / 100.0f;
    float baseline = 0;
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        auto [first, last] = lines_[li];
        float size = 0, width = 0, pen = 0;
        for (int i = first; i <= last; ++i) {
            auto k = static_cast<std::size_t>(i);
            size = std::max(size, parsed_.chars[k].size);
            pen += measured_[k].advance;
            // The width catches up with the pen only at a visible character, so a blank counts
            // once something visible follows it.
            if (measured_[k].visible) width = pen;
        }
        // For the empty line after a final '\n', first equals n, and the minimum picks that '\n'
        // and its size.
        if (size <= 0 && n > 0) size = parsed_.chars[static_cast<std::size_t>(std::min(first, static_cast<int>(n) - 1))].size;
        if (size <= 0) size = s.fontSize;
        LineInfo line;
        line.firstCharacterIndex = first;
        line.lastCharacterIndex = last;
        line.characterCount = last - first + 1;
        line.width = width;
        line.ascender = font_->Ascent() * size;
        line.descender = font_->Descent() * size;
        // The first baseline puts the top of the text at 0, and each later step depends on the
        // size of the lower line. At size 10 with ascent 0.8, line height 1.2 and no spacing, the
        // baselines are -8 and -20.
        baseline = li == 0 ? -line.ascender : baseline - (font_->LineHeight() * size + spacing);
        line.baseline = baseline;
        out.lineInfo.push_back(line);
        out.width = std::max(out.width, width);
    }
    out.lineCount = static_cast<int>(out.lineInfo.size());
    // This relies on the top still being at 0: a last baseline of -20 and a descender of -2 give a
    // height of 22.
    out.height = out.lineInfo.empty() ? 0 : -(out.lineInfo.back().baseline + out.lineInfo.back().descender);

    // rect.y is the bottom edge. For Middle, a height of 100 at y 0 and a text height of 22 put
    // the top at 61, which leaves 39 above and below.
    float top;
    switch (s.vertical) {
        case VerticalAlignment::Top: top = s.rect.y + s.rect.height; break;
        case VerticalAlignment::Middle: top = s.rect.y + (s.rect.height + out.height) * 0.5f; break;
        default: top = s.rect.y + out.height; break;
    }

    for (int li = 0; li < out.lineCount; ++li) {
        LineInfo& line = out.lineInfo[static_cast<std::size_t>(li)];
        // The baseline has to move first, since ascender and descender turn from offsets into
        // absolute positions by adding it.
        line.baseline += top;
        line.ascender += line.baseline;
        line.descender += line.baseline;
        // As line.width leaves out trailing blanks, right-aligned text ends at its last visible
        // character and the blanks hang over the edge.
        float x;
        switch (s.horizontal) {
            case HorizontalAlignment::Left: x = s.rect.x; break;
            case HorizontalAlignment::Center: x = s.rect.x + (s.rect.width - line.width) * 0.5f; break;
            default: x = s.rect.x + s.rect.width - line.width; break;
        }
        for (int i = line.firstCharacterIndex; i <= line.lastCharacterIndex; ++i) {
            const ParsedChar& pc = parsed_.chars[static_cast<std::size_t>(i)];
            CharacterInfo& ci = out.characterInfo[static_cast<std::size_t>(i)];
            const GlyphMetrics& g = font_->Glyph(pc.cp, pc.bold);
            ci.character = pc.cp;
            ci.index = pc.sourceIndex;
            ci.isVisible = measured_[static_cast<std::size_t>(i)].visible;
            ci.glyphProvided = g.provided;
            ci.bold = pc.bold;
            ci.italic = pc.italic;
            ci.lineNumber = li;
            ci.linkIndex = pc.link;
            ci.pointSize = pc.size;
            ci.origin = {x, line.baseline};
            // Taken from measured_ and not from the glyph, so tabs and line breaks move the pen
            // exactly as they did in BreakLines.
            ci.xAdvance = measured_[static_cast<std::size_t>(i)].advance;
            ci.bottomLeft = {x + g.minX * pc.size, line.baseline + g.minY * pc.size};
            ci.topRight = {x + g.maxX * pc.size, line.baseline + g.maxY * pc.size};
            ci.ascender = line.ascender;
            ci.descender = line.descender;
            ci.color = pc.color;
            ci.vertexColors = {pc.color, pc.color, pc.color, pc.color};
            x += ci.xAdvance;
        }
    }
    // Output characters match the parsed ones index for index, so link ranges carry over
    // unchanged.
    for (auto& l : parsed_.links) out.linkInfo.push_back({l.id, l.first, l.length});
    out.linkCount = static_cast<int>(out.linkInfo.size());
}

// Breaks lines only at '\n'; the rectangle and wordWrap in s play no part.
float TextLayout::PreferredWidth(std::string_view text, const TextLayoutSettings& s) {
    Prepare(text, s);
    float best = 0, pen = 0, width = 0;
    for (std::size_t i = 0; i < cps_.size(); ++i) {
        if (cps_[i] == U'\n') {
            best = std::max(best, width);
            pen = width = 0;
            continue;
        }
        pen += measured_[i].advance;
        if (measured_[i].visible) width = pen;
    }
    // The last line has no '\n' behind it, so its width is compared here.
    return std::max(best, width);
}

// Runs a full layout at the given width into scratch_. A wrapWidth of 0 or less turns wrapping
// off, and empty text gives 0.
float TextLayout::PreferredHeight(std::string_view text, const TextLayoutSettings& s, float wrapWidth) {
    TextLayoutSettings copy = s;
    copy.rect = {0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    copy.wordWrap = s.wordWrap && wrapWidth > 0;
    Layout(text, copy, scratch_);
    return scratch_.height;
}

}  // namespace engine
