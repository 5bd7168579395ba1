/*
 * Drives sequences with hand-sized frames and checks which callbacks fire in which frame, along
 * with the tweened values. Each test builds a Sequence from logging tweens and callbacks, steps
 * the fixture's Scene, then compares the log lines with the expected order. The tests share the
 * fixture's log, so order across nested tweens, callbacks and the sequence itself shows up in one
 * list. Most frame sizes are 0.25 s because that is exact in binary, so a step can land precisely
 * on an entry's boundary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    // A linear float tween that logs "<name>+" at start and "<name>-" at completion.
    Tween Step(const std::string& name, float& value, float to, float duration) {
        // The value is captured by reference, so the caller's variable must outlive each frame
        // that steps this tween.
        return Tweens::To(
                   [&value] { return value; }, [&value](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(name + "+"); })
            .OnComplete([this, name] { log.push_back(name + "-"); });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }
    // The log lines added by one frame.
    std::vector<std::string> Frame(double dt) {
        // The log is not cleared between frames, so the old size marks where this frame's lines
        // begin.
        std::size_t before = log.size();
        scene.Frame(dt);
        return {log.begin() + static_cast<std::ptrdiff_t>(before), log.end()};
    }

    Scene scene;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalsAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Sequence::Create();
    s.Append(Step("A", a, 1, 0.5f))             // 0 .. 0.5
        .AppendInterval(0.25f)                  // .. 0.75
        .AppendCallback(Mark("cb"))             // at 0.75
        .Append(Step("B", b, 1, 0.5f))          // 0.75 .. 1.25
        .Join(Step("C", c, 1, 0.25f))           // 0.75 .. 1.0
        .Insert(0.25f, Step("D", d, 1, 0.25f))  // 0.25 .. 0.5
        .InsertCallback(0, Mark("zero"))
        .OnStart(Mark("S+"))
        .OnComplete(Mark("S-"));
    // 0.5 + 0.25 + 0.5 = 1.25. C ends at 1.0 and D at 0.5, both inside that span, so neither
    // lengthens the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

    // Entries at the same time keep the order they were added in; D starts at exactly 0.25.
    EXPECT_EQ(Frame(0.25), (Lines{"S+", "A+", "zero", "D+"}));
    EXPECT_FLOAT_EQ(a, 0.5f);
    // D has started but no time has passed inside it, so the value is still its start. The same
    // holds for b at 0.75 below.
    EXPECT_FLOAT_EQ(d, 0);
    EXPECT_EQ(Frame(0.25), (Lines{"A-", "D-"}));
    EXPECT_EQ(Frame(0.25), (Lines{"cb", "B+", "C+"}));
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(Frame(0.25), (Lines{"C-"}));
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(Frame(0.25), (Lines{"B-", "S-"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Frame(0.25), Lines{});
}

TEST_F(SequenceTest, OneLargeStepRunsEverythingInOrder) {
    float a = 0, b = 0;
    Sequence s = Sequence::Create();
    s.Append(Step("A", a, 1, 0.5f)).AppendCallback(Mark("cb")).Append(Step("B", b, 2, 0.5f)).OnComplete(Mark("S-"));
    // The real clock is needed because the game delta is capped: a 10 s game frame would advance
    // only about 1/3 s and stop inside A.
    s.SetClock(Clock::Real);
    EXPECT_EQ(Frame(10), (Lines{"A+", "A-", "cb", "B+", "B-", "S-"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
}

// Both tweens are built while x is 0, but "down" must read its start only when the timeline
// reaches it at 0.5 s. Halfway through it gives 10 + (4 - 10) * 0.5 = 7; a start read at creation
// would give 2.
TEST_F(SequenceTest, NestedStepsReadTheirStartWhenReached) {
    float x = 0;
    Sequence s = Sequence::Create();
    s.Append(Step("up", x, 10, 0.5f)).Append(Step("down", x, 4, 0.5f));
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(x, 5);
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(x, 10);
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(x, 7);  // from 10, not from 0
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(x, 4);
}

TEST_F(SequenceTest, NestingAndDelays) {
    float a = 0, b = 0;
    Sequence inner = Sequence::Create();
    inner.Append(Step("A", a, 1, 0.25f)).AppendCallback(Mark("inner"));
    Sequence outer = Sequence::Create();
    // A nested tween's delay takes up room on the timeline: inner fills 0.25 to 0.5, B waits until
    // 0.75 and plays to 1.0, which gives the duration of 1.0.
    outer.AppendInterval(0.25f).Append(inner).Append(Step("B", b, 1, 0.25f).SetDelay(0.25f)).OnComplete(Mark("S-"));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    EXPECT_EQ(Frame(0.25), (Lines{"A+"}));  // reached at exactly 0.25
    EXPECT_EQ(Frame(0.25), (Lines{"A-", "inner"}));
    EXPECT_EQ(Frame(0.25), (Lines{"B+"}));  // after B's own delay
    EXPECT_EQ(Frame(0.25), (Lines{"B-", "S-"}));
}

// Kills a sequence by its target 0.1 s in, while A is running. Without completion alpha stays at
// 0.1 / 0.3 = 1/3. With completion the rest of the timeline runs in order, so alpha ends at B's
// end value, 0.
TEST_F(SequenceTest, TargetKillAndComplete) {
    int group = 0;  // any identity will do
    struct Case {
        bool complete;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {false, {}},
        {true, {"A-", "hold", "B+", "B-", "hide", "S-"}},
    };
    for (const auto& c : cases) {
        float alpha = 0;
        Sequence s = Sequence::Create(&group);
        s.Append(Step("A", alpha, 1, 0.3f))
            .AppendInterval(2)
            .AppendCallback(Mark("hold"))
            .Append(Step("B", alpha, 0, 0.3f))
            .AppendCallback(Mark("hide"))
            .OnComplete(Mark("S-"));
        scene.Frame(0.1);
        EXPECT_TRUE(Tweens::IsTweening(&group));
        // Drops the "A+" of the first frame, so the log then holds just what the kill itself
        // causes.
        log.clear();
        EXPECT_EQ(Tweens::Kill(&group, c.complete), 1);
        // Checked before another frame runs: the remaining callbacks must fire inside the Kill
        // call.
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(Tweens::IsTweening(&group));
        EXPECT_FALSE(s.IsActive());
        EXPECT_NEAR(alpha, c.complete ? 0.0f : 1.0f / 3, 1e-6f);
        log.clear();
        scene.Frame(0.1);
        EXPECT_TRUE(log.empty());
    }
}

// Once appended, a tween ignores Kill, Complete and Pause on its own handle. The value 0.25 after
// a 0.25 s frame proves that none of the three took effect, and killing the sequence is what ends
// the tween.
TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
    float a = 0;
    Tween t = Step("A", a, 1, 1);
    Sequence s = Sequence::Create();
    s.Append(t);
    t.Kill();
    t.Complete();
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(nullptr));
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(a, 0.25f);
    s.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(SequenceTest, CallbacksMayKillOrCompleteTheirSequence) {
    float a = 0, b = 0;
    Sequence s = Sequence::Create();
    // The capped game step still covers about 1/3 s, which passes the callback at 0.25 and would
    // move B in the same frame. b staying 0 shows that the kill stops the step at once.
    s.Append(Step("A", a, 1, 0.25f)).AppendCallback([&] { s.Kill(); }).Append(Step("B", b, 1, 0.25f));
    scene.Frame(1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(s.IsActive());

    float c = 0;
    int done = 0;
    Sequence s2 = Sequence::Create();
    // The callback at time 0 completes the sequence from within its own step. C lasts 1 s but
    // reaches its end in a 0.1 s frame, and the completion must count once, not again when the
    // interrupted step resumes.
    s2.AppendCallback([&] { s2.Complete(); }).Append(Step("C", c, 1, 1)).OnComplete([&] { ++done; });
    scene.Frame(0.1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesEndAtTheirFirstStep) {
    int done = 0;
    Sequence s = Sequence::Create();
    s.AppendCallback(Mark("only")).OnComplete([&] { ++done; });
    // A callback at time 0 waits for the first frame; adding it does not run it.
    EXPECT_TRUE(log.empty());
    scene.Frame(0.1);
    EXPECT_EQ(log, (Lines{"only"}));
    EXPECT_EQ(done, 1);
}

// Each refused call must throw and leave s usable, since a valid Append to s follows them. The
// frames between the checks matter: the first starts the lone tween, the last starts s.
TEST_F(SequenceTest, Misuse) {
    float a = 0;
    Tween started = Step("A", a, 1, 1);
    scene.Frame(0.1);
    Sequence s = Sequence::Create();
    EXPECT_THROW(s.Append(started), std::logic_error);
    EXPECT_THROW(s.Append(Tween()), NullReferenceError);
    EXPECT_THROW(s.Append(s), std::logic_error);
    // Endless loops have no finite length, so nothing could be placed after them.
    EXPECT_THROW(s.Append(Step("L", a, 1, 1).SetLoops(-1)), std::logic_error);
    EXPECT_THROW(s.SetLoops(2), std::logic_error);
    EXPECT_THROW(s.Insert(-1, Step("N", a, 1, 1)), std::invalid_argument);
    Tween once = Step("O", a, 1, 1);
    s.Append(once);
    Sequence other = Sequence::Create();
    // A tween belongs to one sequence at most, and s already holds this one.
    EXPECT_THROW(other.Append(once), std::logic_error);
    Sequence inner = Sequence::Create();
    other.Append(inner);
    // Nesting closes inner to further entries, even though nothing has started yet.
    EXPECT_THROW(inner.AppendInterval(1), std::logic_error);
    scene.Frame(0.1);
    EXPECT_THROW(s.AppendInterval(1), std::logic_error);  // started
    EXPECT_THROW(Sequence().Append(once), NullReferenceError);
}
