/*
 * Checks that GlyphCache rasterises a glyph on its first request and reuses it afterwards, and
 * that unusable input gives a null picture. RasterCount is the evidence: it must rise for a new
 * combination of character, style and size and stay put for a repeat. The measures are compared
 * with tolerances, as they depend on the font.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/GlyphCache.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "support/LogCapture.h"

using engine::GlyphCache;

TEST(GlyphCacheTest, EachGlyphIsRasterisedOncePerSizeAndStyle) {
    engine::SoftwareDrawTarget target(64, 64);
    GlyphCache cache(target, FS_FONT_FILE);
    const auto& a = cache.Get(U'A', false, false, 40);
    ASSERT_NE(a.picture, nullptr);
    // The ink of "A" stands on the baseline and is about as tall as a capital.
    EXPECT_NEAR(a.top, 29, 2);
    EXPECT_NEAR(a.height, 29, 2);
    EXPECT_NEAR(a.left, 0, 1);
    const auto& g = cache.Get(U'g', false, false, 40);
    // The top is measured upwards from the baseline, so top minus height is the bottom edge: about
    // 29 - 29 = 0 for "A", and negative for "g".
    EXPECT_LT(g.top - g.height, -5);  // the descender reaches below the baseline
    const auto& zhong = cache.Get(U'中', false, false, 40);
    EXPECT_GT(zhong.left, 1);
    EXPECT_EQ(cache.RasterCount(), 3);

    cache.Get(U'A', false, false, 40);
    cache.Get(U'中', false, false, 40);
    EXPECT_EQ(cache.RasterCount(), 3);
    cache.Get(U'A', true, false, 40);
    cache.Get(U'A', false, true, 40);
    cache.Get(U'A', false, false, 41);
    EXPECT_EQ(cache.RasterCount(), 6);
    EXPECT_EQ(cache.Size(), 6u);

    // Blanks have no ink; absurd sizes and code points are kept in range, never fail.
    EXPECT_EQ(cache.Get(U' ', false, false, 40).picture, nullptr);
    // One past 0x10FFFF, the last Unicode code point.
    EXPECT_EQ(cache.Get(0x110000, false, false, 40).picture, nullptr);
    EXPECT_NE(cache.Get(U'A', false, false, 100000).picture, nullptr);
    EXPECT_EQ(GlyphCache::ClampPixelSize(1e9f), GlyphCache::kMaxPixelSize);
    EXPECT_EQ(GlyphCache::ClampPixelSize(-3), GlyphCache::kMinPixelSize);
    // NaN fails ordinary comparisons, so the clamp needs to handle it.
    EXPECT_EQ(GlyphCache::ClampPixelSize(std::nanf("")), GlyphCache::kMinPixelSize);
    EXPECT_EQ(GlyphCache::ClampPixelSize(23.6f), 24);
}

TEST(GlyphCacheTest, AMissingFontDrawsNothingAndSaysSoOnce) {
    testing_support::LogCapture log;
    engine::SoftwareDrawTarget target(16, 16);
    GlyphCache cache(target, "/nonexistent/font.ttf");
    EXPECT_EQ(cache.Get(U'A', false, false, 20).picture, nullptr);
    EXPECT_EQ(cache.Get(U'B', false, false, 30).picture, nullptr);
    // Two characters at two sizes, yet one error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
