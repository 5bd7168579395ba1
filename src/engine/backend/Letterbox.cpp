/*
 * Fits a canvas into an output at one scale for both axes, and maps output points back through the
 * same offset and scale.
 */
#include "engine/backend/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int canvasWidth, int canvasHeight) {
    outputWidth = std::max(1, outputWidth);
    outputHeight = std::max(1, outputHeight);
    canvasWidth = std::max(1, canvasWidth);
    canvasHeight = std::max(1, canvasHeight);
    Letterbox box;
    // The smaller ratio wins: a 1280x720 canvas in 1920x1200 gets min(1.5, 1.67) = 1.5, so the box
    // is 1920x1080 with y = 60.
    box.scale = std::min(static_cast<float>(outputWidth) / canvasWidth, static_cast<float>(outputHeight) / canvasHeight);
    // Rounding may neither exceed the output nor reach zero.
    box.width = std::clamp(static_cast<int>(std::lround(canvasWidth * box.scale)), 1, outputWidth);
    box.height = std::clamp(static_cast<int>(std::lround(canvasHeight * box.scale)), 1, outputHeight);
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::ToCanvas(Vec2 output, int canvasHeight) const {
    float cx = (output.x - static_cast<float>(x)) / scale;
    float cy = (output.y - static_cast<float>(y)) / scale;
    return {cx, static_cast<float>(canvasHeight) - cy};
}

}  // namespace engine
