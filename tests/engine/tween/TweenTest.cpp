#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A float property with an identity to tween it under.
struct Prop {
    float value = 0;
    int sets = 0;
    Tween To(float end, float duration) {
        return Tweens::To(
            this, [this] { return value; },
            [this](float v) {
                value = v;
                ++sets;
            },
            end, duration);
    }
};

class TweenTest : public ::testing::Test {
protected:
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    Scene scene;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TweenTest, EasedValuesAtFixedSteps) {
    struct Case {
        Ease ease;
        bool setEase;
        float expected[4];
    };
    const Case cases[] = {
        {Ease::OutQuad, false, {4.375f, 7.5f, 9.375f, 10}},  // the default
        {Ease::Linear, true, {2.5f, 5, 7.5f, 10}},
        {Ease::InQuad, true, {0.625f, 2.5f, 5.625f, 10}},
        {Ease::InOutQuad, true, {1.25f, 5, 8.75f, 10}},
        {Ease::OutBack, true, {8.17410f, 10.87697f, 10.64137f, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Prop p;
        Tween t = p.To(10, 1);
        if (c.setEase) t.SetEase(c.ease);
        for (float want : c.expected) {
            scene.Frame(0.25);
            EXPECT_NEAR(p.value, want, 1e-4f);
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST_F(TweenTest, DelaysStartValueAndCallbacks) {
    struct Case {
        float delay;
        float duration;
        double dt;
        int startFrame;     // frame whose step runs OnStart
        int completeFrame;  // frame whose step runs OnComplete
    };
    const Case cases[] = {
        {0, 1, 0.25, 1, 4},
        {0.5f, 1, 0.25, 2, 6},
        {0.3f, 1, 0.25, 2, 6},   // the remainder of the delay counts: 0.2 s played in frame 2
        {0.75f, 0.5f, 0.25, 3, 5},
        {2, 1, 0.1, 20, 30},      // summed tenths land a hair short of round times
        {0, 0, 0.25, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " duration " << c.duration);
        Prop p;
        int frame = 0, started = -1, completed = -1, completions = 0;
        Tween t = p.To(1, c.duration).SetEase(Ease::Linear).SetDelay(c.delay);
        t.OnStart([&] { started = frame; }).OnComplete([&] {
            completed = frame;
            ++completions;
        });
        for (frame = 1; frame <= c.completeFrame + 3; ++frame) {
            scene.Frame(c.dt);
            if (frame < c.startFrame) {
                EXPECT_EQ(p.sets, 0);
            }
        }
        EXPECT_EQ(started, c.startFrame);
        EXPECT_EQ(completed, c.completeFrame);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(p.value, 1.0f);
    }
    // The start value is read when the delay has passed.
    Prop p;
    p.To(1, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    scene.Frame(0.25);
    p.value = 0.5f;
    scene.Frame(0.25);
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(p.value, 0.625f);
}

TEST_F(TweenTest, LargeDeltaEndsExactlyAtEnd) {
    struct Case {
        float from, to, duration;
        double dt;
    };
    const Case cases[] = {{0.1f, 0.3f, 1, 5}, {-7.3f, 1.1f, 0.3f, 0.31}, {3, 0.7f, 2, 100}};
    for (const auto& c : cases) {
        Prop p{c.from};
        int done = 0;
        // Real time: the game delta is capped.
        p.To(c.to, c.duration).SetEase(Ease::OutElastic).SetClock(Clock::Real).OnComplete([&] { ++done; });
        scene.Frame(c.dt);
        EXPECT_EQ(p.value, c.to);
        EXPECT_EQ(done, 1);
        scene.Frame(c.dt);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, ZeroDurationAppliesAtFirstStepNotAtCreation) {
    Prop p;
    std::vector<std::string> order;
    Tween t = p.To(1, 0);
    t.OnStart([&] { order.push_back("start"); }).OnUpdate([&] { order.push_back("update"); });
    t.OnComplete([&] { order.push_back("complete"); });
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(&p));
    scene.Frame(0.016);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_FALSE(t.IsActive());

    // Completing it ends it at once; so does killing its target with completion.
    Prop q;
    Tween u = q.To(1, 0);
    u.Complete();
    EXPECT_EQ(q.value, 1.0f);
    Prop r;
    r.To(2, 0);
    EXPECT_EQ(Tweens::Kill(&r, true), 1);
    EXPECT_EQ(r.value, 2.0f);

    // Even a frozen game clock lets a zero-duration tween end.
    scene.GetTime().SetTimeScale(0);
    Prop s;
    s.To(3, 0);
    scene.Frame(0.016);
    EXPECT_EQ(s.value, 3.0f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        bool started;  // the kill comes after the delay has passed
        float value;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {false, false, 0, {}},
        {false, true, 2.5f, {"start"}},
        {true, false, 10, {"start", "complete"}},
        {true, true, 10, {"start", "complete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.complete << c.started);
        Prop p, other;
        std::vector<std::string> events;
        p.To(10, 1).SetEase(Ease::Linear).SetDelay(c.started ? 0 : 1).OnStart([&] { events.push_back("start"); });
        Tweens::To(
            &p, [&p] { return p.value; }, [](float) {}, 5.0f, 1)
            .SetDelay(5)
            .OnComplete([&] { events.push_back("complete"); });
        other.To(10, 1);
        scene.Frame(0.25);
        int killed = Tweens::Kill(&p, c.complete);
        EXPECT_EQ(killed, 2);
        EXPECT_EQ(events, c.events);  // completion callbacks ran inside the call
        EXPECT_FLOAT_EQ(p.value, c.value);
        scene.Frame(0.25);
        EXPECT_FLOAT_EQ(p.value, c.value);
        EXPECT_FALSE(Tweens::IsTweening(&p));
        EXPECT_TRUE(Tweens::IsTweening(&other));
        EXPECT_EQ(events, c.events);
    }
    EXPECT_EQ(Tweens::Kill(nullptr, true), 0);
}

TEST_F(TweenTest, CallbacksStartAndKillTweensDuringTheStep) {
    Prop a, b, c;
    // A's completion starts a new tween on A's target: it first moves next frame.
    Tween next;
    a.To(1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        EXPECT_FALSE(Tweens::IsTweening(&a));
        next = a.To(3, 0.5f).SetEase(Ease::Linear);
    });
    // B's update kills C, which is later in the list: C does not move any more.
    Tween tc;
    b.To(1, 1).OnUpdate([&] { tc.Kill(); });
    tc = c.To(1, 1);
    scene.Frame(0.25);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(c.value, 0.0f);
    EXPECT_FALSE(tc.IsActive());
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(a.value, 2.0f);

    // A tween that kills itself from its update stops there, without completion.
    Prop d;
    int done = 0;
    Tween td;
    td = d.To(1, 1).SetEase(Ease::Linear).OnUpdate([&] {
        if (d.value >= 0.5f) td.Kill();
    }).OnComplete([&] { ++done; });
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    EXPECT_EQ(done, 0);

    // Completing itself, or killing its own target with completion, from a callback completes once.
    Prop e, f;
    int eDone = 0, fDone = 0;
    Tween te;
    te = e.To(1, 1).OnUpdate([&] { te.Complete(); }).OnComplete([&] { ++eDone; });
    f.To(1, 1).OnStart([&] { Tweens::Kill(&f, true); }).OnComplete([&] {
        ++fDone;
        Tweens::Kill(&f, true);
    });
    scene.Frame(0.25);
    EXPECT_EQ(e.value, 1.0f);
    EXPECT_EQ(f.value, 1.0f);
    EXPECT_EQ(eDone, 1);
    EXPECT_EQ(fDone, 1);

    // A tween killed in its own OnStart never sets a value.
    Prop g;
    Tween tg;
    tg = g.To(1, 1).OnStart([&] { tg.Kill(); });
    scene.Frame(0.25);
    EXPECT_EQ(g.sets, 0);
}

TEST_F(TweenTest, CallbackExceptionsAreLoggedAndTheTweenGoesOn) {
    testing_support::LogCapture logs;
    Prop p;
    int done = 0;
    p.To(1, 0.5f).OnStart([] { throw std::runtime_error("start failed"); }).OnComplete([&] { ++done; });
    Prop q;
    Tweens::To(
        &q, [&q] { return q.value; }, [](float) { throw std::runtime_error("setter failed"); }, 1.0f, 1.0f);
    Frames(2, 0.25);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "start failed"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "setter failed"));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tweens::IsTweening(&q));  // a failing setter stops its tween
}

TEST_F(TweenTest, TimeScaleOnGameAndRealClock) {
    struct Case {
        Clock clock;
        float scale;
        double dt;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {Clock::Game, 1, 0.25, 2, 0.5f},   {Clock::Real, 1, 0.25, 2, 0.5f},   {Clock::Game, 0, 0.25, 4, 0},
        {Clock::Real, 0, 0.25, 2, 0.5f},   {Clock::Game, 100, 0.1, 1, 1},     {Clock::Real, 100, 0.25, 2, 0.5f},
        {Clock::Game, 0.5f, 0.25, 4, 0.5f}, {Clock::Game, 1, 1.0, 1, 1.0f / 3}, // the game delta is capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << static_cast<int>(c.clock) << " scale " << c.scale);
        scene.GetTime().SetTimeScale(c.scale);
        Prop p;
        p.To(1, 1).SetEase(Ease::Linear).SetClock(c.clock);
        Frames(c.frames, c.dt);
        EXPECT_NEAR(p.value, c.expected, 1e-5f);
        Tweens::Kill(&p);
    }
}

TEST_F(TweenTest, ClockCanChangeAfterCreation) {
    scene.GetTime().SetTimeScale(0);
    Prop p;
    Tween t = p.To(1, 1).SetEase(Ease::Linear);
    scene.Frame(0.25);
    t.SetClock(Clock::Real).SetClock(Clock::Game).SetClock(Clock::Real);
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(p.value, 0.25f);  // stepped once, on the real clock
    EXPECT_EQ(scene.Service<TweenEngine>().ActiveCount(), 1u);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    Ref<Node> node = scene.CreateNode("n");
    float value = 0;
    int callbacks = 0;
    Tween t = Tweens::To(
        node, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    t.OnComplete([&] { ++callbacks; });
    scene.Frame(0.25);
    float before = value;
    node->Destroy();
    EXPECT_TRUE(Tweens::IsTweening(node));  // still exists until the frame's updates are over
    scene.Frame(0.25);                       // destroyed after this frame's tweens
    scene.Frame(0.25);
    EXPECT_GT(before, 0.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(callbacks, 0);
    float after = value;
    scene.Frame(0.25);
    EXPECT_EQ(value, after);
    EXPECT_FALSE(Tweens::IsTweening(node));
    t.Complete();  // nothing: it is over
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, CompletingATweenOfADestroyedTargetStopsItQuietly) {
    Ref<Node> node = scene.CreateNode("n");
    int callbacks = 0;
    float value = 0;
    Tweens::To(
        node, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .OnComplete([&] { ++callbacks; });
    node->Destroy();
    scene.Frame(0.1);  // gone at the end of this frame
    EXPECT_EQ(Tweens::Kill(node, true), 1);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, Loops) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> values;  // after each 0.25 s frame of a 0.5 s linear tween 0 -> 1
        bool completes;
    };
    const std::vector<Case> cases = {
        {2, LoopType::Restart, {0.5f, 0, 0.5f, 1}, true},  // the restart lands on the start
        {2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, true},
        {3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}, true},
        {-1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type));
        Prop p;
        int done = 0, starts = 0;
        Tween t = p.To(1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        t.OnStart([&] { ++starts; }).OnComplete([&] { ++done; });
        for (float want : c.values) {
            scene.Frame(0.25);
            EXPECT_NEAR(p.value, want, 1e-4f);
        }
        EXPECT_EQ(done, c.completes ? 1 : 0);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(t.IsActive(), !c.completes);
        t.Kill();
    }
    Prop p;
    Tween t = p.To(1, 0.5f).SetLoops(2, LoopType::Yoyo);
    t.Complete();
    EXPECT_EQ(p.value, 0.0f);  // an even yoyo ends where it began
    EXPECT_THROW(p.To(1, 1).SetLoops(0), std::invalid_argument);
}

TEST_F(TweenTest, HandleStateAndMisuse) {
    Prop p;
    Tween t = p.To(1, 1).SetEase(Ease::Linear);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(t.IsStarted());
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    scene.Frame(0.25);
    EXPECT_EQ(p.value, 0.0f);
    t.Play();
    scene.Frame(0.25);
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    EXPECT_THROW(t.SetDelay(1), std::logic_error);  // already started
    EXPECT_THROW(p.To(1, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(p.To(1, 1).SetDelay(INFINITY), std::invalid_argument);
    // A computed duration or delay a hair below zero means now.
    Prop q;
    q.To(1, -1e-7f).SetDelay(-0.5f);
    scene.Frame(0.01);
    EXPECT_EQ(q.value, 1.0f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.SetEase(Ease::InQuad).OnComplete([] {});  // ended: nothing happens

    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_FALSE(empty.IsComplete());
    empty.Kill();
    empty.Complete();
    EXPECT_THROW(empty.SetEase(Ease::Linear), NullReferenceError);
    EXPECT_THROW(empty.OnComplete([] {}), NullReferenceError);
}

TEST_F(TweenTest, ValueKinds) {
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Color col{0, 0, 0, 0};
    Quat q = Quat::Identity();
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{2, 4, 6}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0, 1}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](const Quat& v) { q = v; }, Quat::Euler(0, 0, 90), 1).SetEase(Ease::Linear);
    Frames(2, 0.25);
    EXPECT_EQ(v2, (Vec2{1, -2}));
    EXPECT_EQ(v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(col, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_NEAR(q.EulerAngles().z, 45, 1e-3f);
    Frames(2, 0.25);
    EXPECT_EQ(q, Quat::Euler(0, 0, 90));
}

TEST_F(TweenTest, DelayedCalls) {
    struct Case {
        float seconds;
        Clock clock;
        float scale;
        int frame;  // frame (0.25 s each) at which it fires; 0: never within 8 frames
    };
    const Case cases[] = {
        {1, Clock::Game, 1, 4}, {1, Clock::Real, 0, 4}, {1, Clock::Game, 0, 0},
        {1, Clock::Game, 100, 1}, {0, Clock::Game, 1, 1}, {0.3f, Clock::Real, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " clock " << static_cast<int>(c.clock) << " scale " << c.scale);
        scene.GetTime().SetTimeScale(c.scale);
        int fired = 0, at = 0;
        Tween t = Tweens::DelayedCall(
            c.seconds, [&] { ++fired; }, c.clock);
        for (int f = 1; f <= 8; ++f) {
            scene.Frame(0.25);
            if (fired && !at) at = f;
        }
        EXPECT_EQ(at, c.frame);
        EXPECT_LE(fired, 1);
        t.Kill();
    }
}

TEST_F(TweenTest, SceneTeardownFreesTweensWithoutCallbacks) {
    int callbacks = 0;
    {
        Scene inner;
        Prop p;
        Tween keep = p.To(1, 1).OnComplete([&] { ++callbacks; });
        // A callback that holds its own handle is a cycle the engine must break.
        keep.OnUpdate([keep] { (void)keep; });
        inner.Frame(0.25);
    }
    EXPECT_EQ(callbacks, 0);

    // Accessors and callbacks that hold their own handle are freed once the tween ends (the
    // leak checker of the sanitizer build watches this).
    auto holder = std::make_shared<Tween>();
    float v = 0;
    *holder = Tweens::To([&v] { return v; }, [&v, holder](float x) { v = x; (void)holder; }, 1.0f, 0.1f);
    holder->OnComplete([holder] { (void)holder; });
    scene.Frame(0.25);
    scene.Frame(0.25);
    EXPECT_EQ(holder.use_count(), 1);
}

namespace {

// The window fade habit: each show or hide opens one input block and its fade's completion
// closes it; a new fade first completes the running one.
struct FadingWindow {
    float alpha = 0;
    bool active = false;
    int* block = nullptr;
    std::vector<std::string>* log = nullptr;

    void Show(float delay) {
        ++*block;
        Tweens::Kill(this, true);
        alpha = 0;
        active = true;
        Tweens::To(
            this, [this] { return alpha; }, [this](float a) { alpha = a; }, 1.0f, 0.3f)
            .SetDelay(delay)
            .OnComplete([this] {
                --*block;
                log->push_back("shown");
            });
    }
    void Hide() {
        ++*block;
        Tweens::Kill(this, true);
        Tweens::To(
            this, [this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.3f)
            .OnComplete([this] {
                active = false;
                --*block;
                log->push_back("hidden");
            });
    }
};

}  // namespace

TEST_F(TweenTest, FadesCutShortByKillWithCompletionStayPaired) {
    int block = 0;
    FadingWindow w{0, false, &block, &log};
    // Hiding during the show's delay completes the show at once, then fades out.
    w.Show(0.5f);
    scene.Frame(0.1);
    EXPECT_EQ(w.alpha, 0.0f);
    w.Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(w.alpha, 1.0f);
    EXPECT_EQ(block, 1);
    // Showing during the hide completes the hide first.
    scene.Frame(0.1);
    w.Show(0);
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_TRUE(w.active);
    EXPECT_EQ(block, 1);
    // A completion that opens another window's fade from inside the cut.
    FadingWindow other{0, false, &block, &log};
    Tweens::To(
        &w, [] { return 0.0f; }, [](float) {}, 1.0f, 5.0f)
        .OnComplete([&] { other.Show(0); });
    w.Hide();
    EXPECT_EQ(block, 2);
    for (int i = 0; i < 6; ++i) scene.Frame(0.1);
    EXPECT_EQ(block, 0);
    EXPECT_FALSE(w.active);
    EXPECT_TRUE(other.active);
    EXPECT_EQ(other.alpha, 1.0f);
    EXPECT_EQ(log.back(), "hidden");
}
