/*
 * Draws a glitched quad using nothing but DrawQuad, by cutting it into horizontal strips and
 * moving those inside a band sideways. The bands are walked from top to bottom, with y marking how
 * far the quad has been drawn, so each row is drawn once.
 */
#include "engine/backend/DrawTarget.h"

#include <algorithm>

namespace engine {

void DrawTarget::DrawGlitch(Picture* picture, bool opaque, const Vertex (&v)[4], const Glitch& glitch) {
    bool upright = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                   v[1].position.y == v[2].position.y && v[0].position.y == v[3].position.y;
    float top = v[1].position.y;
    float bottom = v[0].position.y;
    // Strips need upright sides and a top above the bottom; other quads are drawn whole and
    // unshifted.
    if (!upright || glitch.bands.empty() || top >= bottom) {
        DrawQuad(picture, opaque, v);
        return;
    }
    // Strips from top to bottom: plain between the bands, shifted inside them.
    auto strip = [&](float y0, float y1, float shift) {
        if (y1 <= y0) return;
        // Texture rows follow the cut: in a quad from 0 to 100, a strip from 20 to 40 takes the
        // fractions 0.2 to 0.4.
        float f0 = (y0 - top) / (bottom - top);
        float f1 = (y1 - top) / (bottom - top);
        float vTop = v[1].uv.y + (v[0].uv.y - v[1].uv.y) * f0;
        float vBottom = v[1].uv.y + (v[0].uv.y - v[1].uv.y) * f1;
        Vertex s[4] = {
            {{v[0].position.x + shift, y1}, {v[0].uv.x, vBottom}, v[0].color},
            {{v[1].position.x + shift, y0}, {v[1].uv.x, vTop}, v[1].color},
            {{v[2].position.x + shift, y0}, {v[2].uv.x, vTop}, v[2].color},
            {{v[3].position.x + shift, y1}, {v[3].uv.x, vBottom}, v[3].color},
        };
        DrawQuad(picture, opaque, s);
    };
    std::vector<GlitchBand> bands = glitch.bands;
    std::sort(bands.begin(), bands.end(), [](const GlitchBand& a, const GlitchBand& b) { return a.top < b.top; });
    float y = top;
    for (const auto& b : bands) {
        // Clamping to y settles overlaps: after a band from 10 to 30, one from 20 to 40 covers
        // just 30 to 40.
        float b0 = std::clamp(b.top, y, bottom);
        float b1 = std::clamp(b.bottom, b0, bottom);
        strip(y, b0, 0);
        strip(b0, b1, b.shift);
        y = b1;
    }
    strip(y, bottom, 0);
}

}  // namespace engine
