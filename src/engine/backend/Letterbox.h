#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// Where the fixed-size canvas sits in a window of any size: scaled to fit, centred, bars on
// the two sides that are too long.
struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1;

    // Output sizes below 1 are taken as 1.
    static Letterbox Fit(int outputWidth, int outputHeight, int canvasWidth, int canvasHeight);

    // A point of the output (pixels, y down) as a canvas screen point (y up). Points in the
    // bars lie outside the canvas.
    Vec2 ToCanvas(Vec2 output, int canvasHeight) const;
};

}  // namespace engine
