/*
 * Checks how AnimationState plays named animations on numbered tracks and how SkeletonAnimation
 * drives it from scene frames. Set replaces what a track plays and drops its queue; Add queues
 * behind the current animation; Update moves time on and starts queued entries when their moment
 * comes. Names and lengths come from the SkeletonData, so without data or with an unknown name a
 * call returns null, warns and leaves the tracks alone. The component takes up its data when it
 * initialises and again when Initialize is forced.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SkeletonData.h"
#include "engine/core/Scene.h"
#include "engine/media/AnimationState.h"
#include "engine/media/SkeletonAnimation.h"
#include "support/LogCapture.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

Ref<SkeletonData> Data(const std::string& name = "Hero") {
    auto d = MakeRef<SkeletonData>();
    d->SetName(name);
    d->AddAnimation({"Breath", 2.0f});
    d->AddAnimation({"Wave", 1.0f});
    d->AddAnimation({"eyesblink", 0.5f});
    d->AddAnimation({"Talk", 0.0f});
    return d;
}

std::string Current(const AnimationState& s, int track) {
    // GetCurrent gives null for an empty track, which is shown as a dash.
    const TrackEntry* e = s.GetCurrent(track);
    return e ? e->animation : "-";
}

}  // namespace

// What plays on track 0 after a set (or nothing), some time, an add with a delay, then steps.
TEST(AnimationStateTest, AddFollowsTheCurrentAnimationOrStartsOnAnEmptyTrack) {
    struct Step {
        float delta;
        std::string playing;
        float trackTime;
    };
    struct Case {
        const char* what;
        std::optional<std::pair<std::string, bool>> first;  // set before, with its loop flag
        float before;                                       // played before the add
        std::string added;
        bool addedLoops;
        float delay;
        std::vector<Step> steps;
    };
    // Track time runs on past an animation's length, and a queued one starts at its exact moment
    // with the rest of the step. In the looping case Breath, 2 long, stands at 2.5, so its current
    // loop ends at 4; 1 more gives 3.5, then 0.75 gives 4.25, and Wave is 0.25 in. With the delay,
    // Wave ends at 1 and Breath starts at 1.5, so 1.75 leaves it at 0.25.
    const std::vector<Case> cases = {
        {"empty track starts at once", std::nullopt, 0, "Wave", true, 0, {{0.0f, "Wave", 0.0f}, {0.25f, "Wave", 0.25f}}},
        {"empty track waits its delay", std::nullopt, 0, "Wave", false, 0.5f,
         {{0.25f, "Wave", 0.0f}, {0.5f, "Wave", 0.25f}}},
        {"after a non-looping one, at its end", std::make_pair(std::string("Wave"), false), 0.4f, "Breath", true, 0,
         {{0.5f, "Wave", 0.9f}, {0.2f, "Breath", 0.1f}}},
        {"after a looping one, at the end of its current loop", std::make_pair(std::string("Breath"), true), 2.5f, "Wave",
         true, 0, {{1.0f, "Breath", 3.5f}, {0.75f, "Wave", 0.25f}}},
        {"a delay counts from that end", std::make_pair(std::string("Wave"), false), 0, "Breath", false, 0.5f,
         {{1.25f, "Wave", 1.25f}, {0.5f, "Breath", 0.25f}}},
        {"one long step passes through", std::make_pair(std::string("Wave"), false), 0, "eyesblink", false, 0,
         {{10.0f, "eyesblink", 9.0f}}},
        {"a non-looping one already over: at once", std::make_pair(std::string("Wave"), false), 3.0f, "Breath", true, 0,
         {{0.1f, "Breath", 0.1f}}},
    };
    for (const auto& c : cases) {
        AnimationState s(Data());
        if (c.first) {
            ASSERT_NE(s.SetAnimation(0, c.first->first, c.first->second), nullptr) << c.what;
        }
        // In the last case this takes Wave to 3, past its end at 1; the add then starts Breath
        // afresh, without crediting the 2 already gone by.
        s.Update(c.before);
        ASSERT_NE(s.AddAnimation(0, c.added, c.addedLoops, c.delay), nullptr) << c.what;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            s.Update(c.steps[i].delta);
            EXPECT_EQ(Current(s, 0), c.steps[i].playing) << c.what << ", step " << i;
            // Times are sums of float steps, so they're compared with a tolerance.
            EXPECT_NEAR(s.GetCurrent(0)->trackTime, c.steps[i].trackTime, 1e-4f) << c.what << ", step " << i;
        }
    }
}

TEST(AnimationStateTest, SetReplacesTheTrackAndItsQueueTracksAreIndependent) {
    AnimationState s(Data());
    s.SetAnimation(0, "Wave", false);
    s.AddAnimation(0, "Breath", true, 0);
    s.AddAnimation(0, "eyesblink", true, 0);
    // The playing entry isn't counted, only the two waiting.
    EXPECT_EQ(s.QueuedCount(0), 2u);
    s.SetAnimation(1, "eyesblink", true);
    s.Update(0.5f);
    s.SetAnimation(0, "Breath", true);
    EXPECT_EQ(s.QueuedCount(0), 0u);
    EXPECT_EQ(s.GetCurrent(0)->trackTime, 0.0f);
    EXPECT_EQ(Current(s, 1), "eyesblink");
    EXPECT_NEAR(s.GetCurrent(1)->trackTime, 0.5f, 1e-6f);
    // Two queued after each other: the second waits for the first's first loop.
    s.SetAnimation(2, "Wave", false);
    s.AddAnimation(2, "eyesblink", true, 0);
    s.AddAnimation(2, "Breath", false, 0);
    // Wave ends at 1 and eyesblink's first loop at 1.5, so 1.25 falls in eyesblink and the next
    // 0.5, to 1.75, in Breath.
    s.Update(1.25f);
    EXPECT_EQ(Current(s, 2), "eyesblink");
    s.Update(0.5f);
    EXPECT_EQ(Current(s, 2), "Breath");
    s.ClearTrack(2);
    EXPECT_EQ(s.GetCurrent(2), nullptr);
    s.ClearTracks();
    EXPECT_EQ(s.TrackCount(), 0);
    EXPECT_THROW(s.SetAnimation(-1, "Wave", true), std::out_of_range);
    EXPECT_THROW(s.GetCurrent(AnimationState::kMaxTracks), std::out_of_range);
}

TEST(AnimationStateTest, UnknownNamesAndMissingDataWarnAndChangeNothing) {
    LogCapture log;
    AnimationState s(Data());
    s.SetAnimation(0, "Breath", true);
    s.Update(0.3f);
    EXPECT_EQ(s.SetAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(s.AddAnimation(0, "Dance", true, 0), nullptr);
    EXPECT_EQ(s.AddAnimation(3, "breath", true, 0), nullptr);  // names are exact
    EXPECT_EQ(Current(s, 0), "Breath");
    EXPECT_NEAR(s.GetCurrent(0)->trackTime, 0.3f, 1e-6f);
    EXPECT_EQ(s.QueuedCount(0), 0u);
    EXPECT_EQ(s.GetCurrent(3), nullptr);
    // One warning for each of the three refused calls.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "skeleton 'Hero' has no animation 'Dance'"));

    AnimationState none;
    EXPECT_EQ(none.SetAnimation(0, "Breath", true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the skeleton has no data"));
}

TEST(AnimationStateTest, ComponentInitialisesOnActivationPlaysOnGameTimeAndReinitialises) {
    LogCapture log;
    Scene scene;
    auto node = Node::Create("Spine");
    // Kept inactive so that the data and starting animation are in place before the component
    // initialises.
    node->SetActive(false);
    auto sk = node->AddComponent<SkeletonAnimation>();
    auto hero = Data("Hero");
    sk->SetSkeletonDataAsset(hero);
    sk->Skeleton().startingAnimation = "Breath";
    EXPECT_FALSE(sk->Skeleton().IsInitialized());
    node->SetActive(true);
    scene.Frame(0.1);
    ASSERT_TRUE(sk->Skeleton().IsInitialized());
    EXPECT_EQ(sk->Skeleton().Shown(), hero);
    EXPECT_EQ(Current(sk->GetAnimationState(), 0), "Breath");
    scene.GetTime().SetTimeScale(2);
    scene.Frame(0.1);
    // 0.1 at normal speed and 0.1 at double speed make 0.3.
    EXPECT_NEAR(sk->GetAnimationState().GetCurrent(0)->trackTime, 0.3f, 1e-5f);

    // New data shows only after re-initialising; that replaces the tracks.
    auto other = Data("Other");
    sk->SetSkeletonDataAsset(other);
    // Gives the old state a second track, so the forced initialisation has one to drop.
    sk->GetAnimationState().SetAnimation(1, "eyesblink", true);
    EXPECT_EQ(sk->Skeleton().Shown(), hero);
    // Otherwise Breath, which the other data also has, would start again on track 0.
    sk->Skeleton().startingAnimation.clear();
    sk->Initialize(true);
    EXPECT_EQ(sk->Skeleton().Shown(), other);
    EXPECT_EQ(sk->GetAnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(sk->GetAnimationState().GetCurrent(1), nullptr);

    // No data: nothing shown, and nothing can be set.
    sk->SetSkeletonDataAsset({});
    sk->Initialize(true);
    EXPECT_FALSE(sk->Skeleton().Shown());
    EXPECT_TRUE(sk->Skeleton().Pose().parts.empty());
    EXPECT_EQ(sk->GetAnimationState().SetAnimation(0, "Breath", true), nullptr);
    // Missing data is reported as a warning, so no error may be logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
