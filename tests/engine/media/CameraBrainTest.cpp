/*
 * Checks how a camera brain picks one virtual camera among the live ones and moves to it. Each
 * test builds a Rig, adds cameras and then calls ManualUpdate, which makes the choice and starts a
 * blend without advancing it, or runs scene frames, which also move the blend's clock. A change of
 * camera is seen at the next update, not when a priority or an active flag is set, so each change
 * is followed by one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/media/CameraBrain.h"
#include "engine/media/VirtualCamera.h"
#include "support/ExpectVec.h"

using engine::CameraBrain;
using engine::Node;
using engine::Ref;
using engine::Scene;
using engine::Vec3;
using engine::VirtualCamera;
using testing_support::ExpectNear;

namespace {

struct Rig {
    Scene scene;
    Ref<CameraBrain> brain;

    Rig() {
        auto cam = scene.CreateNode("Main Camera");
        brain = cam->AddComponent<CameraBrain>();
        // One second, so TimeInBlend reads directly as the fraction done.
        brain->DefaultBlendDuration = 1.0f;
    }

    // Places the node and, if asked, deactivates it before adding the component, so a camera made
    // inactive isn't live even for a moment. Priority can be set last because the brain chooses
    // only when it is updated.
    Ref<VirtualCamera> Camera(const char* name, Vec3 at, int priority = 10, bool active = true) {
        auto node = scene.CreateNode(name);
        node->SetPosition(at);
        node->SetActive(active);
        auto cam = node->AddComponent<VirtualCamera>();
        cam->Priority = priority;
        return cam;
    }
};

// Frames of 0.25 s: the clock caps a frame's game delta at 1/3 s.
void Frames(Rig& rig, int count) {
    for (int i = 0; i < count; ++i) rig.scene.Frame(0.25);
}

}  // namespace

TEST(CameraBrain, ChoosesTheBestLiveCamera) {
    Rig rig;
    rig.brain->ManualUpdate();
    EXPECT_FALSE(rig.brain->ActiveVirtualCamera());

    auto low = rig.Camera("Low", {1, 0, -10}, 5);
    auto a = rig.Camera("A", {2, 0, -10});
    auto b = rig.Camera("B", {3, 0, -10});
    auto off = rig.Camera("Off", {4, 0, -10}, 99, false);
    rig.brain->ManualUpdate();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);  // equal priority: activated last

    a->GetNode().SetActive(false);
    a->GetNode().SetActive(true);  // activating again makes it the latest
    rig.brain->ManualUpdate();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), a);

    // Priority comes before recency: 11 beats A's 10 although A was activated later.
    b->Priority = 11;
    rig.brain->ManualUpdate();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);

    b->SetEnabled(false);
    rig.brain->ManualUpdate();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), a);

    off->GetNode().SetActive(true);
    rig.brain->ManualUpdate();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), off);

    off->GetNode().Destroy();
    a->GetNode().SetActive(false);
    rig.scene.Frame(0);
    rig.brain->ManualUpdate();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), low);

    // With no live camera left the brain has none, and losing the last one starts no blend, though
    // the default duration is 1 s.
    low->GetNode().SetActive(false);
    rig.brain->ManualUpdate();
    EXPECT_FALSE(rig.brain->ActiveVirtualCamera());
    EXPECT_FALSE(rig.brain->IsBlending());
}

TEST(CameraBrain, FirstCameraIsACutThenChangesBlendOnGameTime) {
    Rig rig;
    auto a = rig.Camera("A", {0, 0, -10});
    rig.brain->ManualUpdate();
    EXPECT_FALSE(rig.brain->IsBlending());
    ExpectNear(rig.brain->Position(), {0, 0, -10});
    ExpectNear(rig.brain->GetNode().Position(), {0, 0, -10});

    auto b = rig.Camera("B", {4, 2, -10});
    rig.brain->ManualUpdate();
    ASSERT_TRUE(rig.brain->IsBlending());
    auto blend = rig.brain->ActiveBlend();
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->Duration, 1.0f);
    EXPECT_EQ(blend->TimeInBlend, 0.0f);
    EXPECT_EQ(blend->From, a);
    EXPECT_EQ(blend->To, b);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);
    // The update that starts a blend adds no time to it, so the brain is still at A.
    ExpectNear(rig.brain->Position(), {0, 0, -10});

    // Fixed frames of 0.25 s: eased in and out, halfway at half time.
    const float expectedX[] = {4 * 0.15625f, 2.0f, 4 * 0.84375f};
    // The factors are 3t^2 - 2t^3 at t = 0.25, 0.5 and 0.75, times B's x of 4: at 0.25 that is
    // 0.1875 - 0.03125 = 0.15625. B's y is half its x, so y has to be x / 2 all the way.
    for (float x : expectedX) {
        rig.scene.Frame(0.25);
        ASSERT_TRUE(rig.brain->IsBlending());
        EXPECT_NEAR(rig.brain->Position().x, x, 1e-4f);
        EXPECT_NEAR(rig.brain->Position().y, x / 2, 1e-4f);
    }
    EXPECT_FLOAT_EQ(rig.brain->ActiveBlend()->TimeInBlend, 0.75f);
    rig.scene.Frame(0.25);
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_FALSE(rig.brain->ActiveBlend());
    ExpectNear(rig.brain->Position(), {4, 2, -10});

    // Following: the brain goes where its camera's node goes.
    b->GetNode().SetPosition({5, 5, -10});
    rig.scene.Frame(0.25);
    ExpectNear(rig.brain->Position(), {5, 5, -10});
    ExpectNear(rig.brain->GetNode().Position(), {5, 5, -10});
}

TEST(CameraBrain, BlendClockFollowsTimeScaleUnlessIgnored) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        float expectedTimeInBlend;  // after one frame of 0.1 s; -1: finished
    };
    // One frame of 0.1 s against a blend of 1 s: scale 100 makes it 10 s of game time and ends the
    // blend, scale 0 leaves it at 0. With IgnoreTimeScale it is 0.1 at either scale.
    const Case cases[] = {{1, false, 0.1f}, {0, false, 0.0f}, {0, true, 0.1f}, {100, false, -1}, {100, true, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " ignore " << c.ignoreTimeScale);
        Rig rig;
        rig.brain->IgnoreTimeScale = c.ignoreTimeScale;
        rig.Camera("A", {0, 0, 0});
        rig.brain->ManualUpdate();
        rig.Camera("B", {10, 0, 0});
        rig.brain->ManualUpdate();
        rig.scene.GetTime().SetTimeScale(c.timeScale);
        rig.scene.Frame(0.1);
        // A finished blend leaves no ActiveBlend to read, so the two outcomes need separate
        // checks.
        if (c.expectedTimeInBlend < 0) {
            EXPECT_FALSE(rig.brain->IsBlending());
            ExpectNear(rig.brain->Position(), {10, 0, 0});
        } else {
            ASSERT_TRUE(rig.brain->IsBlending());
            EXPECT_NEAR(rig.brain->ActiveBlend()->TimeInBlend, c.expectedTimeInBlend, 1e-5f);
        }
    }
}

TEST(CameraBrain, DroppingTheBlendPutsTheBrainOnItsCamera) {
    Rig rig;
    rig.Camera("A", {0, 0, 0});
    rig.brain->ManualUpdate();
    auto b = rig.Camera("B", {10, 0, 0});
    rig.brain->ManualUpdate();
    rig.scene.Frame(0.25);
    ASSERT_TRUE(rig.brain->IsBlending());

    // A quarter into the blend the brain is near x = 1.56. Dropping the blend leaves B active, so
    // the next update finds no change of camera and goes straight to x = 10.
    rig.brain->ClearActiveBlend();
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_FALSE(rig.brain->ActiveBlend());
    rig.brain->ManualUpdate();
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);
    ExpectNear(rig.brain->Position(), {10, 0, 0});
}

TEST(CameraBrain, ZeroDefaultDurationCutsAndAChangeMidBlendStartsFromWhereItIs) {
    Rig rig;
    rig.Camera("A", {0, 0, 0});
    rig.brain->ManualUpdate();
    rig.brain->DefaultBlendDuration = 0;
    auto b = rig.Camera("B", {10, 0, 0});
    rig.brain->ManualUpdate();
    EXPECT_FALSE(rig.brain->IsBlending());
    ExpectNear(rig.brain->Position(), {10, 0, 0});

    rig.brain->DefaultBlendDuration = 1;
    rig.Camera("C", {10, 8, 0});
    rig.brain->ManualUpdate();
    Frames(rig, 2);
    ExpectNear(rig.brain->Position(), {10, 4, 0});

    // The cameras of a switch deactivate the others: B comes back while C's blend runs.
    b->GetNode().SetActive(false);
    b->GetNode().SetActive(true);
    rig.brain->ManualUpdate();
    auto blend = rig.brain->ActiveBlend();
    ASSERT_TRUE(blend);
    // The new blend starts from a point between two cameras, so it has no From camera and
    // FromPosition holds the point. Half a second later y is halfway from 4 to 0, at 2.
    EXPECT_FALSE(blend->From);
    ExpectNear(blend->FromPosition, {10, 4, 0});
    EXPECT_EQ(blend->TimeInBlend, 0.0f);
    ExpectNear(rig.brain->Position(), {10, 4, 0});
    Frames(rig, 2);
    ExpectNear(rig.brain->Position(), {10, 2, 0});
    Frames(rig, 2);
    EXPECT_FALSE(rig.brain->IsBlending());
    ExpectNear(rig.brain->Position(), {10, 0, 0});
}
