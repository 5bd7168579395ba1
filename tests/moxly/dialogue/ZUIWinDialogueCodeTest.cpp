/*
 * Opens dialogue lines that carry commands and checks what the commands do and how long they hold
 * the line. A hold shows as DCodeWaiting: while it is set no further character appears and the
 * commands behind it stay queued, until a tween, a timer, a camera blend, the game or Next
 * releases it. Commands meant for the game are recorded in ctrl->calls, whose order shows when the
 * queue ran. Background fades follow game time, delays and camera blends real time. Tests that
 * loop share one scene, so each pass puts the time scale back to 1 and closes the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

using dialogue_test::DialogueFixture;
using engine::LogLevel;
using Strings = std::vector<std::string>;

namespace {

class ZUIWinDialogueCodeTest : public DialogueFixture {
protected:
    // Camera points P1 (live, at the origin) and P2 (5 units away, off) and a follow camera.
    void AddCameras() {
        auto brainNode = scene.CreateNode("Camera");
        brain = brainNode->AddComponent<engine::CameraBrain>();
        // The camera tests measure against these 2 s: still held after 1.9 s, released after 0.2 s
        // more.
        brain->DefaultBlendDuration = 2;
        // Lets the blend run on while game time is stopped and keeps it from racing at a scale of
        // 100.
        brain->IgnoreTimeScale = true;
        points = scene.CreateNode("CamPoints");
        p1 = engine::Node::Create("P1", points.Get())->AddComponent<engine::VirtualCamera>();
        auto p2Node = engine::Node::Create("P2", points.Get());
        p2Node->SetPosition({5, 0, 0});
        // P2 starts switched off because a camera change works by switching the nodes of the
        // points on and off.
        p2Node->SetActive(false);
        p2 = p2Node->AddComponent<engine::VirtualCamera>();
        auto followNode = scene.CreateNode("Follow");
        followNode->SetPosition({0, 3, 0});
        follow = followNode->AddComponent<engine::VirtualCamera>();
        follow->Priority = 1;
        dialogue->CamBrain = brain;
        dialogue->TransCamPoint = points;
        dialogue->CamFollow = follow;
    }

    // Runs frames of 1/60 s of real time for `seconds`.
    void RealSeconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    void SetTimeScale(float scale) { scene.GetTime().SetTimeScale(scale); }

    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::Node> points;
    engine::Ref<engine::VirtualCamera> p1, p2, follow;
};

}  // namespace

TEST_F(ZUIWinDialogueCodeTest, SoundAndMusicGoToTheAudioManager) {
    // Two seconds of silence named like the clip the command plays.
    res->Audios["typing"] = engine::AudioClip::FromPcm16("typing", 8000, 1, std::vector<std::int16_t>(16000));
    // Looks through the players for a running one by clip name, since the test does not know which
    // player the command took.
    auto playing = [&] {
        for (const auto& p : audio->AudioPlayers()) {
            if (p->IsPlaying() && p->Clip() && p->Clip()->Name() == "typing") return true;
        }
        return false;
    };
    Open("Cmd/8");
    EXPECT_TRUE(playing());
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 1; }));
    // The clip holds 16000 samples at 8000 per second, so it would still be running at the first
    // character; silence here means that a command stopped it.
    EXPECT_FALSE(playing());
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 3; }));
    // "pause" does nothing; a "sound" without parameters fails alone.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"sound\""));
    log.Clear();
    Close();
    Open("Cmd/12");
    // Music that cannot be found is a warning, whereas a command lacking its parameters is an
    // error.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no bgm: theme"));
}

TEST_F(ZUIWinDialogueCodeTest, BackgroundCrossfadeRunsAlongTheText) {
    auto room = engine::Resources::Load<engine::Texture2D>("Imgs/BG/room");
    ASSERT_TRUE(room);
    Open("Cmd/1");
    EXPECT_EQ(bgNew->GetTexture(), room);
    EXPECT_FALSE(win->DData->DCodeWaiting);
    // After ten frames, about 0.17 s, the text is already typing and the fade is still under way;
    // 15 frames later the fade is done.
    Frames(10);
    EXPECT_GE(RevealIndex(), 2);
    EXPECT_LT(bgNew->GetColor().a, 1.0f);
    Frames(15);
    EXPECT_EQ(bgNew->GetColor(), engine::Color::White());
    EXPECT_EQ(bgOld->GetColor().a, 0.0f);
    // A missing picture fades in plain white.
    Close();
    EXPECT_EQ(bgNew->GetColor(), engine::Color::Clear());  // deactivation clears both
    Open("Cmd/9");
    EXPECT_FALSE(bgNew->GetTexture());
    Frames(25);
    EXPECT_EQ(bgNew->GetColor(), engine::Color::White());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
}

TEST_F(ZUIWinDialogueCodeTest, AWaitingBackgroundHoldsUntilItHasFadedIn) {
    Open("Cmd/2");
    EXPECT_TRUE(win->DData->DCodeWaiting);
    // A quarter of a second passes without a character, while the background command that does not
    // wait lets typing start at once.
    Frames(15);
    EXPECT_EQ(RevealIndex(), 0);
    ASSERT_TRUE(RunUntil([&] { return !win->DData->DCodeWaiting; }, 10));
    EXPECT_EQ(bgNew->GetColor(), engine::Color::White());
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 1; }, 10));
}

TEST_F(ZUIWinDialogueCodeTest, BackgroundFollowsGameTime) {
    for (float scale : {0.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        Open("Cmd/2");
        SetTimeScale(scale);
        // Taken before any frame runs at the new scale, so with time stopped the later value must
        // be exactly the same.
        float alpha = bgNew->GetColor().a;
        ASSERT_LT(alpha, 1.0f);
        // At a scale of 100 two frames are over 3 s of game time, enough to end the fade and
        // release the line.
        Frames(2);
        if (scale == 0) {
            EXPECT_TRUE(win->DData->DCodeWaiting);
            EXPECT_EQ(bgNew->GetColor().a, alpha);
        } else {
            EXPECT_FALSE(win->DData->DCodeWaiting);
            EXPECT_EQ(bgNew->GetColor(), engine::Color::White());
        }
        SetTimeScale(1);
        Close();
    }
}

// Next works in two steps: while a command tween runs it completes only that, and only a call with
// none running shows the rest of the text.
TEST_F(ZUIWinDialogueCodeTest, FinishingCompletesRunningCommandTweensFirst) {
    Open("Cmd/1");
    Frames(3);
    int revealed = RevealIndex();
    // The line has six characters; were they all shown already, the first Next could not be seen
    // to leave the typing alone.
    ASSERT_LT(revealed, 6);
    win->Next();
    // Only the crossfade ends; the line goes on typing.
    EXPECT_EQ(bgNew->GetColor(), engine::Color::White());
    EXPECT_EQ(RevealIndex(), revealed);
    EXPECT_EQ(win->lineOverCalls, 0);
    EXPECT_FALSE(arrow->ActiveSelf());
    win->Next();
    EXPECT_EQ(RevealIndex(), 6);
    EXPECT_EQ(win->lineOverCalls, 1);
    EXPECT_TRUE(arrow->ActiveSelf());
}

// The 2 s delay is bracketed by 114 frames before and 12 after. On game time a scale of 100 would
// have ended it within two frames and a scale of 0 never.
TEST_F(ZUIWinDialogueCodeTest, DelayHoldsForRealSecondsAtAnyTimeScale) {
    for (float scale : {0.0f, 1.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        ctrl->calls.clear();
        Open("Cmd/3");
        SetTimeScale(scale);
        EXPECT_TRUE(win->DData->DCodeWaiting);
        RealSeconds(1.9);
        EXPECT_TRUE(win->DData->DCodeWaiting);
        EXPECT_EQ(RevealIndex(), 0);
        // The command behind the delay must not have run yet; it is started by the release itself.
        EXPECT_TRUE(ctrl->calls.empty());
        RealSeconds(0.2);
        EXPECT_FALSE(win->DData->DCodeWaiting);
        EXPECT_EQ(ctrl->Names(), (Strings{"after-delay"}));
        SetTimeScale(1);
        Close();
    }
}

TEST_F(ZUIWinDialogueCodeTest, NextEndsADelayAtOnce) {
    Open("Cmd/3");
    Frames(5);
    win->Next();
    EXPECT_FALSE(win->DData->DCodeWaiting);
    EXPECT_EQ(ctrl->Names(), (Strings{"after-delay"}));
    EXPECT_EQ(win->lineOverCalls, 0);  // only the following Next finishes the line
    win->Next();
    EXPECT_EQ(win->lineOverCalls, 1);
}

// Once the text is complete Next no longer cuts a delay short: both calls are ignored and the
// dialogue stays on its line. Only after the timer has run out does Next end it.
TEST_F(ZUIWinDialogueCodeTest, ADelayAfterTheTextHoldsTheFinishedLine) {
    Open("Cmd/10");
    ASSERT_TRUE(RunUntil([&] { return win->lineOverCalls == 1; }));
    EXPECT_TRUE(win->DData->DCodeWaiting);
    win->Next();
    win->Next();
    EXPECT_EQ(win->DData->DIndex, 0);
    EXPECT_EQ(win->overCalls, 0);
    RealSeconds(2.1);
    EXPECT_FALSE(win->DData->DCodeWaiting);
    win->Next();
    EXPECT_EQ(win->overCalls, 1);
}

// The hold comes with the delay command itself, so a script that leaves out the wait mark gets it
// too.
TEST_F(ZUIWinDialogueCodeTest, DelayWithoutTheMarkWaitsToo) {
    Open("Cmd/11");
    EXPECT_TRUE(win->DData->DCodeWaiting);
    RealSeconds(0.6);
    EXPECT_FALSE(win->DData->DCodeWaiting);
}

TEST_F(ZUIWinDialogueCodeTest, ADelayThatIsNoNumberDoesNotHold) {
    // Cmd/16: a number too large for a timer.
    for (std::string path : {"Cmd/4", "Cmd/16"}) {
        SCOPED_TRACE(path);
        ctrl->calls.clear();
        log.Clear();
        Open(path);
        EXPECT_FALSE(win->DData->DCodeWaiting);
        // A delay that cannot be read is skipped, so the command behind it runs straight away and
        // the line cannot get stuck.
        EXPECT_EQ(ctrl->Names(), (Strings{"after"}));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, path == "Cmd/4" ? "soon" : "1e39"));
        Close();
    }
}

TEST_F(ZUIWinDialogueCodeTest, CameraChangeHoldsForTheBlendOnRealTime) {
    AddCameras();
    for (float scale : {0.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        ctrl->calls.clear();
        // The pass before left P2 on and P1 off; both are set back so that the command has a
        // change to make again.
        p1->GetNode().SetActive(true);
        p2->GetNode().SetActive(false);
        // Gives the brain frames to take up P1 before the command moves it on to P2.
        Frames(2);
        ASSERT_EQ(brain->ActiveVirtualCamera(), p1);
        Open("Cmd/13");
        SetTimeScale(scale);
        EXPECT_TRUE(win->DData->DCodeWaiting);
        // The switch is made as soon as the line opens; what the hold waits for is the blend, not
        // the change of active camera.
        EXPECT_FALSE(p1->GetNode().ActiveSelf());
        EXPECT_TRUE(p2->GetNode().ActiveSelf());
        EXPECT_EQ(brain->ActiveVirtualCamera(), p2);
        RealSeconds(1.9);
        EXPECT_TRUE(win->DData->DCodeWaiting);
        EXPECT_TRUE(ctrl->calls.empty());
        RealSeconds(0.2);
        EXPECT_FALSE(win->DData->DCodeWaiting);
        EXPECT_EQ(ctrl->Names(), (Strings{"after-cam"}));
        EXPECT_FALSE(brain->IsBlending());
        // P2 stands at x = 5, so an exact 5 shows that the blend has arrived and not merely
        // stopped.
        EXPECT_EQ(brain->Position().x, 5.0f);
        SetTimeScale(1);
        Close();
    }
}

TEST_F(ZUIWinDialogueCodeTest, NextCutsTheCameraBlend) {
    AddCameras();
    Open("Cmd/13");
    Frames(10);
    ASSERT_TRUE(brain->IsBlending());
    // Ten frames are about 0.17 s of a 2 s blend. Next puts the camera at its goal, and the same
    // call releases the line and runs the queued command, without finishing the text.
    win->Next();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->Position().x, 5.0f);
    EXPECT_FALSE(win->DData->DCodeWaiting);
    EXPECT_EQ(ctrl->Names(), (Strings{"after-cam"}));
    EXPECT_EQ(win->lineOverCalls, 0);
}

TEST_F(ZUIWinDialogueCodeTest, CameraChangeWithoutDistanceIsACut) {
    AddCameras();
    Open("Cmd/6");
    EXPECT_FALSE(brain->IsBlending());
    // The small limit shows that a change without a blend does not wait out the default 2 s.
    ASSERT_TRUE(RunUntil([&] { return !win->DData->DCodeWaiting; }, 3));
    Close();
    Open("Cmd/5");  // follow: nothing is activated, so the brain stays and nothing blends
    ASSERT_TRUE(RunUntil([&] { return !win->DData->DCodeWaiting; }, 3));
    EXPECT_EQ(ctrl->Names(), (Strings{"after-cam"}));
}

// Each case takes away one thing the command needs or names something it cannot use. The failure
// is logged once, the line is not held and the command behind still runs.
TEST_F(ZUIWinDialogueCodeTest, CameraCommandsThatCannotRunDoNotHold) {
    struct Case {
        std::string path;
        std::function<void()> setUp;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Cmd/13", [&] { dialogue->CamBrain = nullptr; }, "CamBrain"},
        {"Cmd/13", [&] { dialogue->TransCamPoint = nullptr; }, "TransCamPoint"},
        {"Cmd/5", [&] { dialogue->CamFollow = nullptr; }, "CamFollow"},
        {"Cmd/14", [] {}, "Nope"},
        {"Cmd/15", [] {}, "\"cam\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.error);
        // Assigns all three references anew for every case, which also restores the one the case
        // before had cleared.
        AddCameras();
        c.setUp();
        log.Clear();
        ctrl->calls.clear();
        Open(c.path);
        EXPECT_FALSE(win->DData->DCodeWaiting);
        EXPECT_EQ(ctrl->calls.size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        Close();
    }
    log.Clear();
    Open("Cmd/7");  // "move" is no change
    EXPECT_FALSE(win->DData->DCodeWaiting);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
}

TEST_F(ZUIWinDialogueCodeTest, ATimerOfAnEarlierShowingReleasesNothingLater) {
    Open("Cmd/3");
    ASSERT_TRUE(win->DData->DCodeWaiting);
    Close();
    Open("Lines/4");
    ASSERT_TRUE(win->DData->DCodeWaiting);
    // Longer than the 2 s of the closed line's delay, so its timer would have fired by now and
    // released the wrong line. The command queued behind that delay must not run either.
    RealSeconds(2.5);
    EXPECT_TRUE(win->DData->DCodeWaiting);
    EXPECT_EQ(ctrl->Names(), (Strings{"wait"}));
}

TEST_F(ZUIWinDialogueCodeTest, CommandsWithoutAHandlerOrManagerAreLogged) {
    // An empty reference stands for a game that has registered no handler.
    dialogue->SetCtrlDialogueCode(engine::Ref<dialogue_test::TestCtrl>());
    Open("Lines/2");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler"));
    win->Next();
    EXPECT_EQ(win->lineOverCalls, 1);  // the dialogue goes on
}

// A game command can hold the line with a tween of its own, kept in DTweens beside the dialogue
// state. When the tween ends the queued command runs first, and typing starts after it.
TEST_F(ZUIWinDialogueCodeTest, AGameCommandHoldsTheLineOnItsOwnTween) {
    Open("Hold/1");
    ASSERT_TRUE(win->DData->DCodeWaiting);
    EXPECT_EQ(win->DData->DTweens.size(), 1u) << "the tween is kept in the dialogue state";
    Frames(30);
    EXPECT_EQ(RevealIndex(), 0) << "no character while held";
    EXPECT_EQ(ctrl->Names(), (Strings{"hold"})) << "the next command queues";
    // The hold is over at most 70 frames after opening, 30 above and 40 here.
    ASSERT_TRUE(RunUntil([&] { return !win->DData->DCodeWaiting; }, 40));
    EXPECT_EQ(ctrl->holdEnds, 1);
    EXPECT_EQ(ctrl->Names(), (Strings{"hold", "after"}));
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 1; }, 10));
}

TEST_F(ZUIWinDialogueCodeTest, FinishingTheLineEndsAGameHoldAtOnce) {
    Open("Hold/1");
    ASSERT_TRUE(win->DData->DCodeWaiting);
    win->Next();
    EXPECT_FALSE(win->DData->DCodeWaiting);
    // Next completes the tween instead of dropping it, so its end is reported once and releases
    // the line in the same call.
    EXPECT_EQ(ctrl->holdEnds, 1);
    EXPECT_EQ(ctrl->Names(), (Strings{"hold", "after"}));
}

TEST_F(ZUIWinDialogueCodeTest, AGameHoldOfAnEarlierShowingReleasesNothingLater) {
    Open("Hold/1");
    Close();
    Open("Hold/2");
    ASSERT_TRUE(win->DData->DCodeWaiting);
    // 90 frames outlast the hold of the closed line, which ends within 70 when left to run.
    Frames(90);
    EXPECT_TRUE(win->DData->DCodeWaiting) << "only the game releases a parked line";
    // Closing drops the tween without completing it; an end reported now would release a line it
    // does not belong to.
    EXPECT_EQ(ctrl->holdEnds, 0);
    // This is the game's own release: it clears the hold and runs what was queued behind it before
    // it returns.
    win->ExecuteCodesTryContinue(dialogue_test::WaitCode());
    EXPECT_FALSE(win->DData->DCodeWaiting);
    EXPECT_EQ(ctrl->Names(), (Strings{"hold", "park", "after"}));
}
