/*
 * Checks that one step on a fresh scene counts one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

TEST(SceneSmoke, RunsFrames) {
    engine::Scene scene;
    scene.Frame(0.5);
    EXPECT_EQ(scene.FrameCount(), 1);
}
