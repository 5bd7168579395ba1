#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/SoftwareDrawTarget.h"

using engine::SoftwareDrawTarget;

namespace {

// The one-pixel "over" of a colour with alpha a onto d.
std::uint32_t Over(std::uint32_t d, SDL_Color c) {
    std::uint32_t a = c.a, inv = 255 - a;
    auto channel = [&](std::uint32_t s, int shift) { return ((s * a + ((d >> shift) & 255) * inv + 128) >> 8) << shift; };
    std::uint32_t t = (d >> 24) * inv + 128;
    std::uint32_t alpha = a + ((t + (t >> 8)) >> 8);
    return (alpha << 24) | channel(c.r, 16) | channel(c.g, 8) | channel(c.b, 0);
}

}  // namespace

// Runs of every length and start, over pixels of every kind, for the alphas at the edges too.
TEST(SoftwareDrawTargetTest, TranslucentColourBlendsEveryPixelAlike) {
    constexpr int kWidth = 71, kHeight = 3;
    for (Uint8 alpha : {1, 77, 128, 200, 254}) {
        SCOPED_TRACE(static_cast<int>(alpha));
        SoftwareDrawTarget target(kWidth, kHeight);
        auto* pixels = static_cast<std::uint32_t*>(target.Surface()->pixels);
        const int stride = target.Surface()->pitch / 4;
        std::uint32_t seed = 12345;
        std::vector<std::uint32_t> before;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                pixels[y * stride + x] = seed;
                before.push_back(seed);
            }
        }
        const SDL_Color c{250, 17, 128, alpha};
        // Row y covers [3 + y, 64 - y): lengths that are not multiples of four, odd starts.
        for (int y = 0; y < kHeight; ++y) {
            SDL_Rect row{0, y, kWidth, 1};
            target.SetClip(&row);
            float x0 = static_cast<float>(3 + y), x1 = static_cast<float>(64 - y);
            const engine::DrawTarget::Vertex v[4] = {
                {{x0, static_cast<float>(y + 1)}, {0, 1}, c},
                {{x0, static_cast<float>(y)}, {0, 0}, c},
                {{x1, static_cast<float>(y)}, {1, 0}, c},
                {{x1, static_cast<float>(y + 1)}, {1, 1}, c},
            };
            target.DrawQuad(nullptr, false, v);
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t was = before[static_cast<std::size_t>(y * kWidth + x)];
                bool inside = x >= 3 + y && x < 64 - y;
                ASSERT_EQ(pixels[y * stride + x], inside ? Over(was, c) : was) << "x " << x << " y " << y;
            }
        }
    }
}
