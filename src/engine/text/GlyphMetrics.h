#pragma once

namespace engine {

// One glyph's box and advance in pixels for a font size of 1 (multiply by the size).
// Box coordinates are relative to the pen position on the baseline, y up.
struct GlyphMetrics {
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    float advance = 0;
    bool provided = true;  // false: the font has no glyph, the box is that of the missing-glyph shape
};

}  // namespace engine
