#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueFixture.h"

using dialogue_test::DialogueFixture;
using engine::LogLevel;

namespace {

class TypingClockTest : public DialogueFixture {
protected:
    // The frames, counted from the first one after the line was set up, in which a character
    // began to show; at most `frames` frames.
    std::vector<int> RevealFrames(int frames, double dt) {
        std::vector<int> at;
        for (int frame = 1; frame <= frames; ++frame) {
            int before = RevealIndex();
            scene.Frame(dt);
            int after = RevealIndex();
            EXPECT_LE(after - before, 1) << "more than one character in frame " << frame;
            if (after > before) at.push_back(frame);
        }
        return at;
    }
};

}  // namespace

// The reveal clock gathers game time: what is left over after a character carries to the next
// one, stopped time reveals nothing and fast time at most one character per frame.
TEST_F(TypingClockTest, CharactersComeOnGameTimeWithTheLeftOverCarried) {
    struct Case {
        const char* name;
        double dt;
        float scale;
        std::vector<int> frames;  // of the ten characters of the line
    };
    const Case cases[] = {
        // 0.064 s passes 0.05 on frame 4; 0.014 is left, so the next comes on frame 7, and so on
        // until the carried time has shrunk to nothing and a gap of four frames comes.
        {"0.016 s frames", 0.016, 1, {4, 7, 10, 13, 16, 19, 22, 26, 29, 32}},
        // A third frame of 1/60 s after each character makes exactly 0.05, which is not enough.
        {"1/60 s frames", Frame60, 1, {4, 7, 10, 13, 16, 19, 22, 25, 28, 31}},
        {"half speed", Frame60, 0.5f, {7, 13, 19, 25, 31, 37, 43, 49, 55, 61}},
        {"time stopped", Frame60, 0, {}},
        {"a hundred times faster", Frame60, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Lines/1");
        scene.GetTime().SetTimeScale(c.scale);
        EXPECT_EQ(RevealFrames(80, c.dt), c.frames);
        scene.GetTime().SetTimeScale(1);
        Close();
    }
}

TEST_F(TypingClockTest, StoppedTimeNeitherRevealsNorFadesAndTheLineGoesOnAfterwards) {
    Open("Lines/1");
    ASSERT_EQ(RevealFrames(4, Frame60), (std::vector<int>{4}));
    float fading = CharAlpha(0);
    ASSERT_GT(fading, 0.0f);
    ASSERT_LT(fading, 1.0f);
    scene.GetTime().SetTimeScale(0);
    EXPECT_TRUE(RevealFrames(120, Frame60).empty());
    EXPECT_EQ(CharAlpha(0), fading) << "the first character's fade stands still too";
    EXPECT_EQ(win->lineOverCalls, 0);
    // 1/60 s was left over when time stopped: the next character needs two more frames.
    scene.GetTime().SetTimeScale(1);
    EXPECT_EQ(RevealFrames(8, Frame60), (std::vector<int>{3, 6}));
}

TEST_F(TypingClockTest, AtAHundredTimesTheLineIsShownInAsManyFramesAsItHasCharacters) {
    Open("Lines/1");
    scene.GetTime().SetTimeScale(100);
    for (int frame = 1; frame <= 10; ++frame) {
        scene.Frame(Frame60);
        EXPECT_EQ(RevealIndex(), frame);
        EXPECT_EQ(CharAlpha(frame - 1), 1.0f) << "character " << frame - 1 << " faded in within its frame";
    }
    EXPECT_EQ(win->lineOverCalls, 1);
    EXPECT_TRUE(arrow->ActiveSelf());
}

// A command-only line that waits and then jumps to itself goes round for as long as the window
// is shown: each pass holds for its delay, is released, runs what was queued behind the delay
// and shows the line again. A line that waits is no runaway loop.
TEST_F(TypingClockTest, ACommandOnlyLineThatDelaysAndJumpsToItselfGoesRoundAndRound) {
    Open("Jump/26");  // "0,delay,0.04|0,pass|0,j,0"
    ctrl->calls.clear();
    // More passes than a run of command-only lines may take without stopping.
    const int frames = 4 * moxly::ZUIWinDialogue::MaxAutoSteps;
    std::vector<int> passes;
    for (int frame = 1; frame <= frames; ++frame) {
        std::size_t before = ctrl->calls.size();
        scene.Frame(Frame60);
        ASSERT_LE(ctrl->calls.size(), before + 1) << "more than one pass in frame " << frame;
        if (ctrl->calls.size() > before) passes.push_back(frame);
        ASSERT_TRUE(win->DData->DCodeWaiting) << "the line is held again after every pass, frame " << frame;
    }
    ASSERT_GT(static_cast<int>(passes.size()), moxly::ZUIWinDialogue::MaxAutoSteps);
    // 0.04 s of delay ends in the third frame of 1/60 s, every time.
    for (std::size_t i = 1; i < passes.size(); ++i) ASSERT_EQ(passes[i] - passes[i - 1], 3) << "pass " << i;
    EXPECT_GT(passes.back(), frames - 3) << "still going round at the end";
    EXPECT_EQ(win->DData->DIndex, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(win->overCalls, 0);
}
