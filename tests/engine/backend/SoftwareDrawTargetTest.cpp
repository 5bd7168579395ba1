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

namespace {

using Vertex = engine::DrawTarget::Vertex;

std::uint32_t NextRandom(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// Pixels with alphas of every kind: clear, opaque and in between.
std::vector<std::uint32_t> Mixed(int count, std::uint32_t seed) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(count));
    for (auto& p : px) {
        std::uint32_t r = NextRandom(seed);
        std::uint32_t kind = (r >> 8) % 3;
        std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + (r >> 24) % 254;
        p = (alpha << 24) | (NextRandom(seed) & 0xFFFFFF);
    }
    return px;
}

void Rectangle(Vertex (&v)[4], float x0, float y0, float x1, float y1, SDL_Color c) {
    v[0] = {{x0, y1}, {0, 1}, c};
    v[1] = {{x0, y0}, {0, 0}, c};
    v[2] = {{x1, y0}, {1, 0}, c};
    v[3] = {{x1, y1}, {1, 1}, c};
}

std::vector<std::uint32_t> Pixels(const SoftwareDrawTarget& target) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) out.push_back(target.PixelAt(x, y));
    return out;
}

void Fill(SoftwareDrawTarget& target, const std::vector<std::uint32_t>& px) {
    auto* pixels = static_cast<std::uint32_t*>(target.Surface()->pixels);
    const int stride = target.Surface()->pitch / 4;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) pixels[y * stride + x] = px[static_cast<std::size_t>(y * target.Width() + x)];
}

std::uint32_t Times(std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; }

// The one-texel "over" onto a layer pixel that may itself be see-through.
std::uint32_t OverLayer(std::uint32_t d, std::uint32_t texel, SDL_Color c) {
    std::uint32_t a = Times(texel >> 24, c.a);
    std::uint32_t s[3] = {Times((texel >> 16) & 255, c.r), Times((texel >> 8) & 255, c.g), Times(texel & 255, c.b)};
    std::uint32_t da = d >> 24, t[3] = {(d >> 16) & 255, (d >> 8) & 255, d & 255};
    if (a == 0) return d;
    std::uint32_t out[3];
    std::uint32_t outA = 0;
    if (a == 255 || da == 0) {
        outA = a;
        for (int k = 0; k < 3; ++k) out[k] = s[k];
    } else if (da == 255) {
        outA = 255;
        for (int k = 0; k < 3; ++k) out[k] = (s[k] * a + t[k] * (255 - a) + 128) >> 8;
    } else {
        std::uint32_t shows = Times(da, 255 - a);
        outA = a + shows;
        for (int k = 0; k < 3; ++k) out[k] = (s[k] * a + t[k] * shows + outA / 2) / outA;
    }
    return (outA << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

const SDL_Color kTints[] = {{255, 255, 255, 255}, {200, 150, 100, 255}, {255, 255, 255, 128}, {90, 200, 30, 77}};

}  // namespace

// A picture drawn larger takes each texel's row once and blends it over several rows; the
// pixels are those of the same texels drawn at their size.
TEST(SoftwareDrawTargetTest, ScaledPicturesBlendLikeTheirTexelsAtSize) {
    constexpr int kW = 71, kH = 29;
    const auto texels = Mixed(13 * 7, 99);
    const auto under = Mixed(kW * kH, 7);
    for (SDL_Color tint : kTints) {
        SCOPED_TRACE(testing::Message() << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a));
        for (bool mirrored : {false, true}) {
            SoftwareDrawTarget target(kW, kH);
            auto* small = target.CreatePicture(13, 7, texels.data(), 13 * 4);
            Vertex v[4];
            Rectangle(v, mirrored ? kW : 0, 0, mirrored ? 0 : kW, kH, {255, 255, 255, 255});
            // The texels each pixel takes, copied as they are.
            target.DrawQuad(small, true, v);
            const auto sampled = Pixels(target);
            auto* atSize = target.CreatePicture(kW, kH, sampled.data(), kW * 4);

            Fill(target, under);
            for (auto& corner : v) corner.color = tint;
            target.DrawQuad(small, false, v);
            const auto scaled = Pixels(target);
            Fill(target, under);
            Rectangle(v, 0, 0, kW, kH, tint);
            target.DrawQuad(atSize, false, v);
            EXPECT_EQ(scaled, Pixels(target)) << (mirrored ? "mirrored" : "upright");
            target.DestroyPicture(small);
            target.DestroyPicture(atSize);
        }
    }
}

// Pictures composed in a layer: a first one taken as it is, then one more over it, at its size
// and drawn twice as large, every pixel as the one-texel "over" makes it.
TEST(SoftwareDrawTargetTest, LayerPixelsComposeTexelByTexel) {
    constexpr int kW = 38, kH = 12;
    const auto first = Mixed(kW * kH, 5);
    const auto second = Mixed(kW * kH, 11);
    for (SDL_Color tint : kTints) {
        SCOPED_TRACE(testing::Message() << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a));
        for (int scale : {1, 2}) {
            SoftwareDrawTarget target(kW, kH);
            auto* bottom = target.CreatePicture(kW, kH, first.data(), kW * 4);
            auto* top = target.CreatePicture(kW / scale, kH / scale, second.data(), kW * 4);
            auto* layer = target.CreateLayer(kW, kH);
            Vertex v[4];
            target.BeginLayer(layer);
            Rectangle(v, 0, 0, kW, kH, {255, 255, 255, 255});
            target.DrawQuad(bottom, false, v);
            Rectangle(v, 0, 0, kW, kH, tint);
            target.DrawQuad(top, false, v);
            target.EndLayer();
            // The layer's pixels copied onto a clear picture.
            target.Clear({0, 0, 0, 0});
            Rectangle(v, 0, 0, kW, kH, {255, 255, 255, 255});
            target.DrawQuad(layer, true, v);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    std::uint32_t texel = second[static_cast<std::size_t>(y / scale * kW + x / scale)];
                    ASSERT_EQ(target.PixelAt(x, y), OverLayer(first[static_cast<std::size_t>(y * kW + x)], texel, tint))
                        << "scale " << scale << " x " << x << " y " << y;
                }
            }
            target.DestroyPicture(layer);
            target.DestroyPicture(bottom);
            target.DestroyPicture(top);
        }
    }
}

// A picture turned a quarter (not upright: drawn as any parallelogram), each pixel taking its
// mirrored texel: every pixel is the one-pixel "over" of that texel under the tint.
TEST(SoftwareDrawTargetTest, TurnedPicturesBlendEveryTexelAlike) {
    constexpr int kW = 30, kH = 24, kSide = 16, kX = 5, kY = 3;
    const auto texels = Mixed(kSide * kSide, 23);
    const auto under = Mixed(kW * kH, 31);
    for (SDL_Color tint : kTints) {
        SCOPED_TRACE(testing::Message() << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a));
        SoftwareDrawTarget target(kW, kH);
        auto* picture = target.CreatePicture(kSide, kSide, texels.data(), kSide * 4);
        Fill(target, under);
        // The top edge runs down and the left edge right: pixel (kX + i, kY + j) shows texel (j, i).
        const float x0 = kX, y0 = kY, x1 = kX + kSide, y1 = kY + kSide;
        const Vertex v[4] = {{{x1, y0}, {0, 1}, tint}, {{x0, y0}, {0, 0}, tint}, {{x0, y1}, {1, 0}, tint}, {{x1, y1}, {1, 1}, tint}};
        target.DrawQuad(picture, false, v);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                std::uint32_t was = under[static_cast<std::size_t>(y * kW + x)];
                std::uint32_t expected = was;
                if (x >= kX && x < kX + kSide && y >= kY && y < kY + kSide) {
                    std::uint32_t t = texels[static_cast<std::size_t>((x - kX) * kSide + (y - kY))];
                    SDL_Color c{static_cast<Uint8>(Times((t >> 16) & 255, tint.r)), static_cast<Uint8>(Times((t >> 8) & 255, tint.g)),
                                static_cast<Uint8>(Times(t & 255, tint.b)), static_cast<Uint8>(Times(t >> 24, tint.a))};
                    if (c.a == 255) expected = 0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
                    else if (c.a > 0) expected = Over(was, c);
                }
                ASSERT_EQ(target.PixelAt(x, y), expected) << "x " << x << " y " << y;
            }
        }
        target.DestroyPicture(picture);
    }
}
