/*
 * Checks that SpineDelayAnimation starts its loop at once on an empty track 0 and otherwise queues
 * it behind what plays there. Make builds a node with a skeleton and the component, and the test
 * steps frames and reads the animation state. Make is a template over the skeleton type, so the
 * world form and the UI form go through the same set-up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SkeletonData.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonGraphic.h"
#include "game/SpineDelayAnimation.h"
#include "support/LogCapture.h"

namespace {

// "Idle" is the loop under test, and "Wave" the shorter clip it has to wait for.
engine::Ref<engine::SkeletonData> Data() {
    auto d = engine::MakeRef<engine::SkeletonData>();
    d->SetName("Lily");
    d->AddAnimation({"Idle", 2.0f});
    d->AddAnimation({"Wave", 1.0f});
    return d;
}

template <class Skeleton>
engine::Ref<Skeleton> Make(engine::Scene& scene, const char* playing) {
    auto node = scene.CreateNode("Spine");
    // The node stays off until both components are configured, so startingAnimation and Animation
    // are set before either one starts.
    node->SetActive(false);
    auto sk = node->template AddComponent<Skeleton>();
    sk->SetSkeletonDataAsset(Data());
    // A null playing leaves startingAnimation untouched, which gives the empty-track case.
    if (playing) sk->Skeleton().startingAnimation = playing;
    node->template AddComponent<game::SpineDelayAnimation>()->Animation = "Idle";
    node->SetActive(true);
    return sk;
}

TEST(SpineDelayAnimationTest, QueuesItsLoopBehindTrackZeroOrStartsAtOnce) {
    testing_support::LogCapture log;
    struct Case {
        const char* what;
        const char* playing;
        std::string currentAtStart;
        std::size_t queued;
    };
    const std::vector<Case> cases{
        {"an empty track starts it at once", nullptr, "Idle", 0},
        {"it follows what plays", "Wave", "Wave", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene scene;
        auto sk = Make<engine::SkeletonAnimation>(scene, c.playing);
        scene.Frame(0.1);
        auto& state = sk->GetAnimationState();
        ASSERT_TRUE(state.GetCurrent(0));
        EXPECT_EQ(state.GetCurrent(0)->animation, c.currentAtStart);
        EXPECT_EQ(state.QueuedCount(0), c.queued);
        // With the first frame this makes 1.3 seconds, past the 1.0 of "Wave".
        for (int i = 0; i < 12; ++i) scene.Frame(0.1);  // "Wave" has ended its loop
        EXPECT_EQ(state.GetCurrent(0)->animation, "Idle");
        EXPECT_TRUE(state.GetCurrent(0)->loop);
    }
    // The UI form of the skeleton takes it the same way.
    engine::Scene scene;
    auto ui = Make<engine::SkeletonGraphic>(scene, nullptr);
    scene.Frame(0.1);
    ASSERT_TRUE(ui->GetAnimationState().GetCurrent(0));
    EXPECT_EQ(ui->GetAnimationState().GetCurrent(0)->animation, "Idle");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
