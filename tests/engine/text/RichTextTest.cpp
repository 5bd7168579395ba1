#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

std::string Plain(const TextInfo& info) {
    std::string s;
    for (int i = 0; i < info.characterCount; ++i) RichTextParser::AppendUtf8(s, info.characterInfo[i].character);
    return s;
}

std::string Visible(const TextInfo& info) {
    std::string s;
    for (int i = 0; i < info.characterCount; ++i) s += info.characterInfo[i].isVisible ? '1' : '0';
    return s;
}

std::string Links(const TextInfo& info) {
    std::string s;
    for (auto& l : info.linkInfo) {
        s += "[" + l.linkId + ":" + std::to_string(l.linkTextfirstCharacterIndex) + "+" + std::to_string(l.linkTextLength) + "]";
    }
    return s;
}

TextInfo Lay(const std::string& text, float width = 0) {
    TextLayout layout;
    TextLayoutSettings s;
    s.fontSize = 20;
    s.rect = {0, 0, width, 100};
    s.wordWrap = width > 0;
    TextInfo info;
    layout.Layout(text, s, info);
    return info;
}

}  // namespace

TEST(RichText, MarkupTable) {
    struct Case {
        std::string text;
        std::string plain;
        std::string visible;
        std::string links;
    };
    const std::vector<Case> cases = {
        {"abc", "abc", "111", ""},
        {"a b\nc", "a b\nc", "10101", ""},
        {"<b>粗</b><i>斜</i>", "粗斜", "11", ""},
        {"<color=#FF0000>红</color>字", "红字", "11", ""},
        {"<color=red>红</color><size=30>大</size><size=50%>小</size>", "红大小", "111", ""},
        {"一<br>二", "一\n二", "101", ""},
        {"去<link=1>海边</link>看看<link=\"22\">山</link>", "去海边看看山", "111111", "[1:1+2][22:5+1]"},
        // Unknown tags and stray brackets show as written.
        {"<foo>x", "<foo>x", "111111", ""},
        {"a<b", "a<b", "111", ""},
        {"1 < 2 > 0", "1 < 2 > 0", "101010101", ""},
        {"<color=nope>x</color>", "<color=nope>x", "1111111111111", ""},
        {"<size=abc>x", "<size=abc>x", "11111111111", ""},
        // Malformed: closing with nothing open is dropped; unclosed link ends with the text;
        // a link inside a link closes the outer one; an empty id is kept.
        {"</b>x</link>", "x", "1", ""},
        {"<link=7>abc", "abc", "111", "[7:0+3]"},
        {"<link=1>ab<link=2>cd</link>e</link>", "abcde", "11111", "[1:0+2][2:2+2]"},
        {"<link=>x</link>", "x", "1", "[:0+1]"},
        {"<b>never closed", "never closed", "111110111111", ""},
        {"\xff\xfe" "a", "\xEF\xBF\xBD\xEF\xBF\xBD" "a", "111", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextInfo info = Lay(c.text);
        EXPECT_EQ(Plain(info), c.plain);
        EXPECT_EQ(info.characterCount, static_cast<int>(c.visible.size()));
        EXPECT_EQ(Visible(info), c.visible);
        EXPECT_EQ(Links(info), c.links);
    }
}

TEST(RichText, StylesAndColours) {
    TextLayout layout;
    TextLayoutSettings s;
    s.fontSize = 20;
    s.color = {10, 20, 30, 128};
    TextInfo info;
    layout.Layout("a<color=#FF000080>b</color><b>c</b><size=40>d</size><color=#00FF00>e", s, info);
    ASSERT_EQ(info.characterCount, 5);
    EXPECT_EQ(info.characterInfo[0].color, (Color32{10, 20, 30, 128}));
    EXPECT_EQ(info.characterInfo[1].color, (Color32{255, 0, 0, 64}));  // tag alpha times text alpha
    EXPECT_TRUE(info.characterInfo[2].bold);
    EXPECT_FLOAT_EQ(info.characterInfo[3].pointSize, 40);
    EXPECT_EQ(info.characterInfo[4].color, (Color32{0, 255, 0, 128}));
    for (auto& c : info.characterInfo) EXPECT_EQ(c.vertexColors[2], c.color);
}

TEST(RichText, FontIsRealAndMetricsAreScaled) {
    Font& f = Font::Default();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Glyph(U'中').provided);
    EXPECT_TRUE(f.Glyph(U'A').provided);
    EXPECT_GT(f.Glyph(U'中').advance, f.Glyph(U'i').advance);
    EXPECT_GT(f.Glyph(U'A', true).advance, f.Glyph(U'A').advance);
    // A character outside the font lays out like any other, deterministically.
    TextInfo a = Lay("\U0001FFFD\U000E0001x"), b = Lay("\U0001FFFD\U000E0001x");
    ASSERT_EQ(a.characterCount, 3);
    EXPECT_FALSE(a.characterInfo[0].glyphProvided);
    EXPECT_EQ(a.characterInfo[2].origin, b.characterInfo[2].origin);
}

TEST(RichText, WrapsMixedTextAtSetWidths) {
    float han = Font::Default().Glyph(U'中').advance * 20;
    struct Case {
        std::string text;
        float widthInHan;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // CJK breaks between characters ...
        {"一二三四五六", 4.2f, {"一二三四", "五六"}},
        // ... but never before "，", "。", "：" or a closing quote: the character before moves down too.
        {"一二三四，五六", 4.2f, {"一二三", "四，五六"}},
        {"一二三四。", 4.2f, {"一二三", "四。"}},
        {"一二三四：五", 4.2f, {"一二三", "四：五"}},
        {"一二三“四”", 4.2f, {"一二三", "“四”"}},
        {"一二三四」", 4.2f, {"一二三", "四」"}},
        // Latin words stay whole; the blank stays at the end of its line.
        {"ab cd ef", 2.1f, {"ab ", "cd ", "ef"}},
        // Mixed: a break opportunity between Han and Latin.
        {"中文abc中文", 3.5f, {"中文", "abc中", "文"}},
        // A word longer than the line is cut.
        {"abcdefghijklmnop", 2.0f, {"abcd", "efgh", "ijkl", "mnop"}},
        // Explicit breaks always; a final one opens an empty line.
        {"一\n二\n", 10, {"一\n", "二\n", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextInfo info = Lay(c.text, c.widthInHan * han);
        std::vector<std::string> lines;
        for (auto& l : info.lineInfo) {
            std::string s;
            for (int i = l.firstCharacterIndex; i <= l.lastCharacterIndex; ++i) {
                RichTextParser::AppendUtf8(s, info.characterInfo[i].character);
            }
            lines.push_back(s);
        }
        if (c.text == "abcdefghijklmnop") {
            // Latin widths vary by glyph; only check that each line fits and nothing is lost.
            std::string all;
            for (auto& l : lines) all += l;
            EXPECT_EQ(all, c.text);
            for (auto& l : info.lineInfo) EXPECT_LE(l.width, c.widthInHan * han + 0.01f);
            EXPECT_GT(lines.size(), 1u);
            continue;
        }
        EXPECT_EQ(lines, c.lines);
        for (int i = 0; i < info.characterCount; ++i) {
            const auto& ci = info.characterInfo[i];
            EXPECT_EQ(ci.origin.y, info.lineInfo[ci.lineNumber].baseline);
        }
    }
}

TEST(RichText, AlignmentSpacingAndPreferredSize) {
    TextLayout layout;
    TextLayoutSettings s;
    s.fontSize = 20;
    s.rect = {-100, -50, 200, 100};
    s.wordWrap = false;
    TextInfo left, center, right;
    layout.Layout("中文", s, left);
    s.horizontal = HorizontalAlignment::Center;
    layout.Layout("中文", s, center);
    s.horizontal = HorizontalAlignment::Right;
    layout.Layout("中文", s, right);
    float w = left.width;
    EXPECT_FLOAT_EQ(left.characterInfo[0].origin.x, -100);
    EXPECT_FLOAT_EQ(center.characterInfo[0].origin.x, -w / 2);
    EXPECT_FLOAT_EQ(right.characterInfo[0].origin.x, 100 - w);
    EXPECT_FLOAT_EQ(left.lineInfo[0].ascender, 50);  // top of the rectangle

    TextLayoutSettings sp;
    sp.fontSize = 20;
    TextInfo tight, loose;
    layout.Layout("a\nb", sp, tight);
    sp.lineSpacing = 50;  // half the font size more between lines
    layout.Layout("a\nb", sp, loose);
    EXPECT_NEAR(loose.lineInfo[0].baseline - loose.lineInfo[1].baseline,
                tight.lineInfo[0].baseline - tight.lineInfo[1].baseline + 10, 0.001f);

    float pw = layout.PreferredWidth("ab\n中文字", sp);
    EXPECT_NEAR(pw, Font::Default().Glyph(U'中').advance * 20 * 3, 0.01f);
    EXPECT_GT(layout.PreferredHeight("一二三四五六", sp, 40), layout.PreferredHeight("一二三四五六", sp, 0));
}

// U+FFFF is the line-break library's end marker; in a text it is only a character the font lacks,
// laid out like the others, wherever it stands and however the text wraps.
TEST(RichText, EndMarkerOfTheLineBreakerIsAnOrdinaryMissingCharacter) {
    float han = Font::Default().Glyph(U'中').advance * 20;
    struct Case {
        std::string text;  // with "#" standing for U+FFFF
        float widthInHan;  // 0: no wrapping
    };
    const std::vector<Case> cases = {
        {"a#", 10},  {"a#", 0},        {"#", 10},          {"##", 0.5f}, {"一二#三四五六", 2.2f},
        {"ab # cd", 1}, {"<b>x#</b>y", 10}, {"x\n#\n", 10}, {"一#", 0.1f},
    };
    const std::string endMarker = "\xEF\xBF\xBF";
    const std::string otherMissing = "\xEF\xBF\xBE";  // U+FFFE, not a character either
    auto with = [](std::string text, const std::string& character) {
        for (std::size_t at; (at = text.find('#')) != std::string::npos;) text.replace(at, 1, character);
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextInfo got = Lay(with(c.text, endMarker), c.widthInHan * han);
        TextInfo like = Lay(with(c.text, otherMissing), c.widthInHan * han);
        ASSERT_EQ(got.characterCount, like.characterCount);
        ASSERT_EQ(got.lineCount, like.lineCount);
        for (int i = 0; i < got.characterCount; ++i) {
            const auto& g = got.characterInfo[i];
            const auto& l = like.characterInfo[i];
            EXPECT_EQ(g.character, l.character == 0xFFFE ? char32_t{0xFFFF} : l.character);
            if (g.character == 0xFFFF) {
                EXPECT_FALSE(g.glyphProvided);
            }
            EXPECT_EQ(g.lineNumber, l.lineNumber);
            EXPECT_EQ(g.origin, l.origin);
        }
    }
}

// Every byte that cannot start a UTF-8 sequence, and every sequence that is cut short, overlong,
// a surrogate or beyond U+10FFFF, reads as U+FFFD, one per byte that is given up on.
TEST(RichText, DecodesStrictUtf8) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const std::pair<std::string, std::string> cases[] = {
        {"\xff\xbf\xbf", r + r + r},                 // was read as U+FFFF
        {"\xf8\x80\x80", r + r + r},                 // was read as U+8000
        {"\xf5\x80\x80\x80", r + r + r + r},
        {"\xfe" "a\xfd", r + "a" + r},
        {"\xf7\xbf\xbf\xbf", r + r + r + r},
        {"\x80" "b\xbf", r + "b" + r},               // continuation bytes alone
        {"\xc0\xaf\xc1\xbf", r + r + r + r},         // overlong two-byte forms
        {"\xe0\x80\xaf", r + r + r},                 // overlong three-byte form
        {"\xf0\x80\x80\xaf", r + r + r + r},         // overlong four-byte form
        {"\xed\xa0\x80", r + r + r},                 // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},         // past U+10FFFF
        {"\xe4\xb8", r + r},                         // cut short at the end
        {"\xe4" "a", r + "a"},                       // cut short before an ASCII byte
        // Still read: the largest of each length, and U+FFFF written properly.
        {"\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
        {"\xe4\xb8\xad\xf0\x9f\x94\xae", "\xe4\xb8\xad\xf0\x9f\x94\xae"},
    };
    for (const auto& [bytes, decoded] : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        std::string got;
        for (std::size_t i = 0; i < bytes.size();) RichTextParser::AppendUtf8(got, RichTextParser::DecodeUtf8(bytes, i));
        EXPECT_EQ(got, decoded);
        EXPECT_EQ(Plain(Lay(bytes)), decoded);
    }
}
