#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichTextParser.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

constexpr float kFontSize = 20;

TextInfo LayOut(const std::string& text, float wrapWidth) {
    TextLayout layout;
    TextLayoutSettings s;
    s.fontSize = kFontSize;
    s.rect = {0, 0, wrapWidth, 200};
    s.wordWrap = wrapWidth > 0;
    TextInfo info;
    layout.Layout(text, s, info);
    return info;
}

// The width of text's first `count` characters, summed as the layout sums them.
float WidthOf(const std::string& text, int count) {
    TextInfo info = LayOut(text, 0);
    float x = 0;
    for (int i = 0; i < count; ++i) x += info.characterInfo.at(static_cast<std::size_t>(i)).xAdvance;
    return x;
}

std::vector<std::string> LinesOf(const TextInfo& info) {
    std::vector<std::string> lines;
    for (const auto& l : info.lineInfo) {
        std::string s;
        for (int i = l.firstCharacterIndex; i <= l.lastCharacterIndex; ++i) {
            RichTextParser::AppendUtf8(s, info.characterInfo[static_cast<std::size_t>(i)].character);
        }
        lines.push_back(s);
    }
    return lines;
}

}  // namespace

// A blank that would cross the right edge is not what overflows: it stays at the end of its
// line, and the next line begins with the next word, flush with the left edge.
TEST(LineEdge, ABlankFallingAtTheEdgeStaysAtTheEndOfItsLine) {
    struct Case {
        const char* name;
        std::string text;
        int fitting;  // the line is exactly as wide as this many first characters
        std::vector<std::string> lines;
        int firstLineVisible;  // characters that make up the first line's width
    };
    const Case cases[] = {
        {"the word before it ends at the edge", "ab cd", 2, {"ab ", "cd"}, 2},
        {"the blank itself ends at the edge", "ab cd", 3, {"ab ", "cd"}, 2},
        {"two blanks past the edge", "ab  cd", 2, {"ab  ", "cd"}, 2},
        {"further along the line", "ab cd ef", 5, {"ab cd ", "ef"}, 5},
        {"after Han characters", "一二 三四", 2, {"一二 ", "三四"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float width = WidthOf(c.text, c.fitting);
        TextInfo info = LayOut(c.text, width);
        ASSERT_EQ(LinesOf(info), c.lines);
        EXPECT_FLOAT_EQ(info.lineInfo[0].width, WidthOf(c.text, c.firstLineVisible)) << "a trailing blank adds no width";
        const auto& next = info.characterInfo.at(static_cast<std::size_t>(info.lineInfo[1].firstCharacterIndex));
        EXPECT_EQ(next.lineNumber, 1);
        EXPECT_FLOAT_EQ(next.origin.x, 0) << "the second line is not indented by a blank";
    }
}
