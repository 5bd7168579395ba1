/*
 * Checks that Letterbox::Fit scales a canvas by the smaller of the two window ratios and centres
 * it, and that ToCanvas undoes that fit for window points, turning y to point up.
 */
#include <gtest/gtest.h>

#include "engine/backend/Letterbox.h"

using engine::Letterbox;
using engine::Vec2;

TEST(LetterboxTest, FitsTheCanvasCentredWithBars) {
    struct Case {
        int w, h;
        Letterbox want;
    };
    // For 1000x1000 the width ratio 0.5208 is the smaller: 1080 * 0.5208 = 562.5 gives height 563,
    // and (1000 - 563) / 2 = 218.5 gives y 218.
    const std::vector<Case> cases = {
        {1920, 1080, {0, 0, 1920, 1080, 1}},
        {1280, 720, {0, 0, 1280, 720, 2.0f / 3}},
        {1000, 1000, {0, 218, 1000, 563, 1000.0f / 1920}},  // bars above and below
        {2000, 800, {289, 0, 1422, 800, 800.0f / 1080}},    // bars left and right
        {3840, 2160, {0, 0, 3840, 2160, 2}},
        {0, -5, {0, 0, 1, 1, 1.0f / 1920}},  // a window shrunk to nothing
    };
    for (auto& c : cases) {
        Letterbox b = Letterbox::Fit(c.w, c.h, 1920, 1080);
        EXPECT_EQ(b.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(b.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.scale, c.want.scale) << c.w << "x" << c.h;
    }
}

TEST(LetterboxTest, WindowPointsBecomeCanvasPointsWithYUp) {
    Letterbox b = Letterbox::Fit(1000, 1000, 1920, 1080);
    Vec2 topLeft = b.ToCanvas({0, 218}, 1080);
    EXPECT_NEAR(topLeft.x, 0, 0.01f);
    EXPECT_NEAR(topLeft.y, 1080, 0.01f);
    Vec2 centre = b.ToCanvas({500, 500}, 1080);
    EXPECT_NEAR(centre.x, 960, 0.01f);
    // The whole-pixel bar shifts the centre: (500 - 218) / 0.5208 = 541.4 down, so y is about
    // 538.6, hence the wider tolerance.
    EXPECT_NEAR(centre.y, 540, 2.0f);
    Vec2 inBar = b.ToCanvas({500, 10}, 1080);
    EXPECT_GT(inBar.y, 1080);  // above the canvas
}
