/*
 * Converts between float colours and their 8-bit form, clamping on the way in, so a channel above
 * 1 comes back as 1.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"

namespace engine {

// 8-bit RGBA, the form of per-character vertex colours.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    // lround rounds halves away from zero: 0.5 becomes 127.5 and then 128. Bytes that went through
    // ToColor come back unchanged.
    static std::uint8_t ToByte(float v) {
        if (!(v > 0)) return 0;  // NaN too
        if (v >= 1) return 255;
        return static_cast<std::uint8_t>(std::lround(v * 255.0f));
    }
    static Color32 From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace engine
