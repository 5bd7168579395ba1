#pragma once

#include <gtest/gtest.h>

#include "engine/core/Vec3.h"

namespace testing_support {

// Component-wise EXPECT_NEAR of two vectors.
inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace testing_support
