#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/text/Color32.h"

namespace engine {

// One laid-out character (markup tags removed). Coordinates are in the text rectangle's local
// space (pivot at the origin, y up).
struct CharacterInfo {
    char32_t character = 0;
    int index = 0;             // byte offset of the character in the source text
    bool isVisible = false;    // blanks, line breaks and control characters are counted, not drawn
    bool glyphProvided = true; // false: the font has no glyph (drawn as the missing-glyph box)
    bool bold = false;
    bool italic = false;
    int lineNumber = 0;
    int linkIndex = -1;        // index into TextInfo::linkInfo, -1 outside links
    float pointSize = 0;
    Vec2 origin{};             // pen position on the baseline
    float xAdvance = 0;
    Vec2 bottomLeft{};         // glyph box
    Vec2 topRight{};
    float ascender = 0;        // the line's top and bottom (absolute y)
    float descender = 0;
    Color32 color{};           // the character's own colour (text colour or markup colour)
    // Bottom left, top left, top right, bottom right; written by effects, drawn by the renderer.
    std::array<Color32, 4> vertexColors{};
};

struct LineInfo {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = -1;
    int characterCount = 0;
    float width = 0;      // without trailing blanks
    float baseline = 0;
    float ascender = 0;
    float descender = 0;
};

struct LinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex = 0;
    int linkTextLength = 0;

    const std::string& GetLinkID() const { return linkId; }
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    int linkCount = 0;
    std::vector<CharacterInfo> characterInfo;
    std::vector<LineInfo> lineInfo;
    std::vector<LinkInfo> linkInfo;
    float width = 0;   // widest line
    float height = 0;  // top of the first line to the bottom of the last

    void Clear() {
        characterCount = lineCount = linkCount = 0;
        characterInfo.clear();
        lineInfo.clear();
        linkInfo.clear();
        width = height = 0;
    }
};

}  // namespace engine
