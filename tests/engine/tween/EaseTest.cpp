/*
 * Checks easing curves against one shared table: the first test samples each row's curve at three
 * inner points, and the second holds the same rows to their ends and beyond. A curve without a row
 * is checked by neither test.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// Expected results for inputs of 0.25, 0.5 and 0.75. For OutQuad at 0.25 that is 1 - 0.75 * 0.75 =
// 0.4375.
struct EaseCase {
    Ease ease;
    float at25;
    float at50;
    float at75;
};

// Reference values of the usual curves (quadratic ease-out is the default).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
    {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
    {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    {Ease::InSine, 0.076120f, 0.292893f, 0.617317f},
    {Ease::OutSine, 0.382683f, 0.707107f, 0.923880f},
    {Ease::InOutSine, 0.146447f, 0.500000f, 0.853553f},
    {Ease::InExpo, 0.005524f, 0.031250f, 0.176777f},
    {Ease::OutExpo, 0.823223f, 0.968750f, 0.994476f},
    {Ease::InOutExpo, 0.015625f, 0.500000f, 0.984375f},
    {Ease::InCirc, 0.031754f, 0.133975f, 0.338562f},
    {Ease::OutCirc, 0.661438f, 0.866025f, 0.968246f},
    {Ease::InOutCirc, 0.066987f, 0.500000f, 0.933013f},
    {Ease::InBack, -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutBack, 0.817410f, 1.087697f, 1.064137f},
    {Ease::InOutBack, -0.099682f, 0.500000f, 1.099682f},
    {Ease::InElastic, -0.005524f, -0.015625f, 0.088388f},
    {Ease::OutElastic, 0.911612f, 1.015625f, 1.005524f},
    {Ease::InOutElastic, 0.011969f, 0.500000f, 0.988031f},
    {Ease::InBounce, 0.027344f, 0.234375f, 0.527344f},
    {Ease::OutBounce, 0.472656f, 0.765625f, 0.972656f},
    {Ease::InOutBounce, 0.117188f, 0.500000f, 0.882812f},
};

}  // namespace

TEST(Ease, CurvesAtQuarterPoints) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The tolerance leaves room for table values rounded to six decimals and for float error
        // in the curve.
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 2e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 2e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at75, 2e-5f);
    }
}

// The ends are compared exactly, so a bare formula is not enough: 2^(10(t - 1)) for InExpo still
// gives about 0.001 at t = 0. Clamping applies to the input, not the result, since InBack dips to
// -0.087698 and OutBack rises to 1.087697 between the ends.
TEST(Ease, EndsAreExactAndOutsideIsClamped) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(c.ease, -3.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 7.0f), 1.0f);
    }
}
