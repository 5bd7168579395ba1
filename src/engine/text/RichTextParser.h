#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Color32.h"

namespace engine {

struct ParsedChar {
    char32_t cp = 0;
    int sourceIndex = 0;
    Color32 color{};
    float size = 0;
    bool bold = false;
    bool italic = false;
    int link = -1;
};

struct ParsedLink {
    std::string id;
    int first = 0;
    int length = 0;
};

// Rich-text markup: <b>, <i>, <color=#RRGGBB[AA] | #RGB[A] | name>, <size=N | N% | +N | -N>,
// <link=id> (quotes optional), <br>, and their closing tags (a closing tag with nothing open is
// dropped). Anything else that looks like a tag, and a "<" without its ">", shows as written.
// A link opened inside another closes the outer one; an unclosed link ends with the text.
// Invalid UTF-8 bytes read as U+FFFD each.
class RichTextParser {
public:
    struct Output {
        std::vector<ParsedChar> chars;
        std::vector<ParsedLink> links;
        void Clear() {
            chars.clear();
            links.clear();
        }
    };

    // Appends nothing to out before clearing it; stacks are reused between calls.
    void Parse(std::string_view text, Color32 baseColor, float baseSize, bool richText, Output& out);

    // One UTF-8 code point at text[i]; advances i (by 1 on an invalid byte, giving U+FFFD).
    static char32_t DecodeUtf8(std::string_view text, std::size_t& i);
    static void AppendUtf8(std::string& out, char32_t cp);

private:
    bool TryTag(std::string_view tag, int sourceIndex, Output& out);
    void Emit(char32_t cp, int sourceIndex, Output& out);

    Color32 baseColor_{};
    float baseSize_ = 0;
    int bold_ = 0;
    int italic_ = 0;
    int openLink_ = -1;
    std::vector<Color32> colors_;
    std::vector<float> sizes_;
};

}  // namespace engine
