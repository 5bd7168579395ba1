/*
 * Runs the UI image animation in a scene and checks both the picture shown and how often OnOver
 * has fired. The node is loaded inactive, so that a picture and a listener can be put in place
 * before activation starts the animation. Unlike the sprite animation, this one shows picture 0
 * during its delay, keeps its object at the end and starts afresh on each activation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Image.h"
#include "moxly/ZUIImgAnimation.h"
#include "moxly/core/FrameAnimationScene.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"

using engine::Ref;
using engine::Scene;

namespace {

// An inactive image and the animation on it.
std::string SceneText(const AniSetup& s) {
    return R"({"nodes": [{"name": "Anim", "active": false, "components": [
        {"type": "Image", "id": 1},
        {"type": "ZUIImgAnimation", "fields": {"img": 1, )" +
           AnimationFields(s) + R"(}}]}]})";
}

// After each frame of dt: the picture shown and how often OnOver has run. The animation
// starts at activation, before the first frame; times keep clear of frame edges.
struct Point {
    double dt;
    const char* picture;
    int overs;
};

struct Case {
    const char* name;
    AniSetup setup;
    const char* atActivation;
    std::vector<Point> timeline;
};

// Built anew for each case. The listener captures this, so a Fixture must stay where it was
// constructed.
struct Fixture {
    Scene scene;
    Ref<engine::Node> node;
    Ref<engine::Image> img;
    Ref<moxly::ZUIImgAnimation> ani;
    int overs = 0;

    explicit Fixture(const AniSetup& s) {
        node = engine::SceneFile::LoadText(scene, SceneText(s), "ui animation").at(0);
        img = node->GetComponent<engine::Image>();
        ani = node->GetComponent<moxly::ZUIImgAnimation>();
        // A picture outside the animation's own list, which shows whether the animation has
        // touched the image at all.
        img->SetSprite(engine::Resources::Load<engine::Sprite>("Imgs/own"));
        ani->OnOver.AddPersistentListener([this] { ++overs; });
        // Has to come last: activation sets picture 0 at once, which SetSprite would otherwise
        // overwrite, and the listener must be there before any end can be signalled.
        node->SetActive(true);
    }
    std::string Shown() const { return img->GetSprite() ? img->GetSprite()->Name() : "none"; }
};

struct ZUIImgAnimationTest : ::testing::Test {
    testing_support::ResourceRootScope root{std::string(FS_TEST_DATA) + "/media"};
};

TEST_F(ZUIImgAnimationTest, FramesFromActivationAndOneOverAtTheEnd) {
    // Time counts from activation, so the first 0.05 is included. The first case stands at 0.05,
    // 0.15, 0.25 and 0.35, and the last of these is past 3 x 0.1 and raises OnOver once. In the
    // second case one long step goes from 0.05 to 0.35, so f1 and f2 are skipped and f0 remains.
    const std::vector<Case> cases = {
        {"three pictures at 10 per second",
         {},
         "f0",
         {{0.05, "f0", 0}, {0.1, "f1", 0}, {0.1, "f2", 0}, {0.1, "f2", 1}, {0.1, "f2", 1}, {0.3, "f2", 1}}},
        {"over keeps the last picture shown, not the last one",
         {},
         "f0",
         {{0.05, "f0", 0}, {0.3, "f0", 1}}},
        {"the delay holds picture 0",
         {.delay = 0.5f},
         "f0",
         {{0.05, "f0", 0}, {0.3, "f0", 0}, {0.2, "f0", 0}, {0.1, "f1", 0}, {0.1, "f2", 0}, {0.1, "f2", 1}}},
        {"looping never ends", {.loop = true}, "f0", {{0.05, "f0", 0}, {0.32, "f0", 0}, {0.1, "f1", 0}}},
        {"frame rate 0 never ends", {.frameRate = 0}, "f0", {{0.05, "f0", 0}, {0.3, "f0", 0}, {0.3, "f0", 0}}},
        {"a negative frame rate likewise", {.frameRate = -3}, "f0", {{0.05, "f0", 0}, {0.3, "f0", 0}}},
        {"no pictures: the image stays, over at once", {.sprites = ""}, "own", {{0.05, "own", 1}, {0.1, "own", 1}}},
        {"no pictures, looping: nothing happens", {.loop = true, .sprites = ""}, "own", {{0.05, "own", 0}}},
        {"an unknown start plays nothing", {.start = "WALK"}, "own", {{0.05, "own", 0}, {0.3, "own", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.setup);
        EXPECT_EQ(f.Shown(), c.atActivation);
        for (std::size_t i = 0; i < c.timeline.size(); ++i) {
            f.scene.Frame(c.timeline[i].dt);
            EXPECT_EQ(f.Shown(), c.timeline[i].picture) << "at point " << i;
            EXPECT_EQ(f.overs, c.timeline[i].overs) << "at point " << i;
        }
    }
}

TEST_F(ZUIImgAnimationTest, ReactivationRestartsAndTimeScaleFreezes) {
    Fixture f({});
    f.scene.Frame(0.05);
    f.scene.GetTime().SetTimeScale(0);
    f.scene.Frame(0.3);
    EXPECT_EQ(f.Shown(), "f0") << "a stopped clock freezes it";
    f.scene.GetTime().SetTimeScale(1);
    f.scene.Frame(0.1);
    f.scene.Frame(0.1);
    // The frozen frame added nothing, so the elapsed time is now 0.05 + 3 x 0.1 = 0.35 and the
    // animation has just ended.
    f.scene.Frame(0.1);
    EXPECT_EQ(f.overs, 1);
    f.node->SetActive(false);
    f.scene.Frame(0.1);
    // Empties the image so that f0 after activation can only come from the restart and not from an
    // earlier picture.
    f.img->SetSprite(nullptr);
    f.node->SetActive(true);
    EXPECT_EQ(f.Shown(), "f0") << "picture 0 at once";
    f.scene.Frame(0.05);
    f.scene.Frame(0.1);
    EXPECT_EQ(f.Shown(), "f1");
    f.scene.Frame(0.1);
    // The second run reaches 0.35 here, counted from the re-activation alone.
    f.scene.Frame(0.1);
    EXPECT_EQ(f.overs, 2) << "re-armed by the activation";
}

}  // namespace

TEST_F(ZUIImgAnimationTest, AMissingImageIsReportedOnce) {
    testing_support::LogCapture log;
    Scene scene;
    std::string text = SceneText({.loop = true});
    text.replace(text.find("\"img\": 1, "), std::string("\"img\": 1, ").size(), "");
    auto node = engine::SceneFile::LoadText(scene, text, "no image").at(0);
    // The second round activates the same component again, which shows that the error is reported
    // once per component and not once per activation.
    for (int round = 0; round < 2; ++round) {
        node->SetActive(true);
        for (int i = 0; i < 20; ++i) scene.Frame(0.05);
        node->SetActive(false);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ZUIImgAnimation on Anim has no image (img)"));
}
