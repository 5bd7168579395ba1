/*
 * Runs a sprite animation in a real scene built from JSON text and checks, frame by frame, which
 * picture the renderer shows or whether the object is gone. Each case loads a fresh scene, steps
 * it by the listed times and turns the state into a short name through Shown. The frame arithmetic
 * is also tested alone, with rates and times that would otherwise divide by zero or overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/serial/SceneFile.h"
#include "moxly/ZSpriteAnimation.h"
#include "moxly/core/FrameAnimationScene.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"

using engine::Ref;
using engine::Scene;

namespace {

// A renderer showing "own" and the animation on it.
std::string SceneText(const AniSetup& s) {
    // The value of spr is the id of the renderer above it, which is how the animation finds its
    // target. The missing-renderer test cuts this entry out by its exact spelling, so a change
    // here must be repeated there.
    return R"({"nodes": [{"name": "Anim", "components": [
        {"type": "SpriteRenderer", "id": 1, "fields": {"sprite": "Imgs/own"}},
        {"type": "ZSpriteAnimation", "fields": {"spr": 1, )" +
           AnimationFields(s) + R"(, "DestroyOnOver": )" + (s.destroyOnOver ? "true" : "false") + R"(}}]}]})";
}

// The animation starts in the first frame; times between frames keep clear of frame edges.
// After each frame of dt, the name of the picture shown ("gone" once the object is destroyed).
struct Point {
    double dt;
    const char* expected;
};

struct Case {
    const char* name;
    AniSetup setup;
    std::vector<Point> timeline;
};

struct ZSpriteAnimationTest : ::testing::Test {
    testing_support::ResourceRootScope root{std::string(FS_TEST_DATA) + "/media"};
};

std::string Shown(const Ref<engine::Node>& node, const Ref<engine::SpriteRenderer>& sr) {
    // The node must be tested first: once it is destroyed, the renderer behind sr is gone too and
    // may not be used.
    if (!node) return "gone";
    return sr->GetSprite() ? sr->GetSprite()->Name() : "none";
}

TEST_F(ZSpriteAnimationTest, FramesFollowTheGameClock) {
    // Time counts from the first frame, so its 0.05 does not add to the elapsed time. In the first
    // case the later frames stand at 0.15, 0.25 and 0.35; at 0.1 per picture these are f1, f2 and
    // the end, as three pictures last 0.3. With delay 0.5 the fourth frame is at 0.55, or 0.05
    // into the animation, hence f0.
    const std::vector<Case> cases = {
        {"not looping, destroyed after its last frame", {}, {{0.05, "f0"}, {0.15, "f1"}, {0.1, "f2"}, {0.1, "gone"}}},
        {"without DestroyOnOver it keeps cycling",
         {.destroyOnOver = false},
         {{0.05, "f0"}, {0.15, "f1"}, {0.1, "f2"}, {0.1, "f0"}, {0.1, "f1"}}},
        {"looping is never destroyed", {.loop = true}, {{0.05, "f0"}, {0.32, "f0"}, {0.1, "f1"}, {0.2, "f0"}}},
        {"the delay keeps the renderer's own picture",
         {.delay = 0.5f},
         {{0.05, "own"}, {0.3, "own"}, {0.15, "own"}, {0.1, "f0"}, {0.1, "f1"}}},
        {"frame rate 0 stays on the first picture", {.frameRate = 0}, {{0.05, "f0"}, {0.3, "f0"}, {0.3, "f0"}}},
        {"a negative frame rate likewise", {.frameRate = -5}, {{0.05, "f0"}, {0.3, "f0"}}},
        {"no pictures, not looping: destroyed at once", {.sprites = ""}, {{0.05, "gone"}}},
        {"no pictures, looping: nothing to show", {.loop = true, .sprites = ""}, {{0.05, "own"}, {0.3, "own"}}},
        {"an unknown start animation plays nothing", {.start = "walk"}, {{0.05, "own"}, {0.3, "own"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto roots = engine::SceneFile::LoadText(scene, SceneText(c.setup), c.name);
        Ref<engine::Node> node = roots.at(0);
        auto sr = node->GetComponent<engine::SpriteRenderer>();
        for (std::size_t i = 0; i < c.timeline.size(); ++i) {
            scene.Frame(c.timeline[i].dt);
            EXPECT_EQ(Shown(node, sr), c.timeline[i].expected) << "at point " << i;
        }
    }
}

TEST_F(ZSpriteAnimationTest, TimeScaleAndReactivation) {
    Scene scene;
    Ref<engine::Node> node = engine::SceneFile::LoadText(scene, SceneText({}), "scene").at(0);
    auto sr = node->GetComponent<engine::SpriteRenderer>();
    scene.Frame(0.05);
    EXPECT_EQ(Shown(node, sr), "f0");
    scene.GetTime().SetTimeScale(0);
    scene.Frame(0.3);
    EXPECT_EQ(Shown(node, sr), "f0") << "a stopped clock freezes it";
    scene.GetTime().SetTimeScale(2);
    // At scale 2 this frame adds 0.12 of game time, enough to pass the first edge at 0.1; at scale
    // 1 it would still show f0.
    scene.Frame(0.06);
    EXPECT_EQ(Shown(node, sr), "f1");
    // Inactive, the clock runs on; the first step after re-activation finds it over.
    node->SetActive(false);
    scene.Frame(0.3);
    EXPECT_TRUE(node);
    node->SetActive(true);
    // By now the game time since the start is 0.12 + 0.6 + 0.02 = 0.74, well past the 0.3 the
    // three pictures last.
    scene.Frame(0.01);
    EXPECT_EQ(Shown(node, sr), "gone");
}

}  // namespace

namespace {

TEST(ZDataSpriteAniTest, FrameIndexNeverDividesByZeroOrOverflows) {
    const float inf = std::numeric_limits<float>::infinity();
    moxly::ZDataSpriteAni ani;
    struct GapCase {
        int rate;
        float gap;
    };
    // A rate of 0 or less gives an infinite gap, so no time is long enough to leave picture 0.
    for (const GapCase c : {GapCase{10, 0.1f}, GapCase{1, 1}, GapCase{0, inf}, GapCase{-5, inf}}) {
        ani.FrameRate = c.rate;
        EXPECT_EQ(ani.FrameGap(), c.gap) << c.rate;
    }
    struct Case {
        float elapsed, gap;
        std::int32_t frame;
    };
    // The quotient is cut to a whole number: 0.35 / 0.1 gives 3. One too large for 32 bits is held
    // at the maximum, since converting it directly would be undefined behaviour. Negative times,
    // NaN and gaps of 0 or less all give 0.
    const Case cases[] = {
        {0.35f, 0.1f, 3}, {0.05f, 0.1f, 0}, {0, 0.1f, 0}, {-1, 0.1f, 0},
        {1e6f, inf, 0}, {1e30f, 1e-30f, std::numeric_limits<std::int32_t>::max()},
        {std::nanf(""), 0.1f, 0}, {1, 0, 0}, {1, -0.1f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moxly::ZDataSpriteAni::FrameIndex(c.elapsed, c.gap), c.frame) << c.elapsed << " / " << c.gap;
    }
}

}  // namespace

TEST_F(ZSpriteAnimationTest, AMissingRendererIsReportedOnce) {
    testing_support::LogCapture log;
    Scene scene;
    // Looping keeps the object alive for all 20 frames, so a report repeated per frame would show
    // in the count.
    std::string text = SceneText({.loop = true});
    // If the entry is not found, find returns npos and replace throws, so the test cannot pass
    // with the renderer still connected.
    text.replace(text.find("\"spr\": 1, "), std::string("\"spr\": 1, ").size(), "");
    auto node = engine::SceneFile::LoadText(scene, text, "no renderer").at(0);
    for (int i = 0; i < 20; ++i) scene.Frame(0.05);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ZSpriteAnimation on Anim has no renderer (spr)"));
}
