#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Waits for the next frame from inside one chosen hook, once, and notes the frame hooks.
class Waiting : public Component {
public:
    enum class From { OnStarted, OnFrame, OnAfterFrame };
    From from = From::OnFrame;
    Lines* log = nullptr;
    std::int64_t awaitedIn = -1, resumedIn = -1;

protected:
    void OnStarted() override { Maybe(From::OnStarted); }
    void OnFrame() override {
        log->push_back("OnFrame " + std::to_string(Frame()));
        Maybe(From::OnFrame);
    }
    void OnAfterFrame() override { Maybe(From::OnAfterFrame); }

private:
    static std::int64_t Frame() { return Scene::Current().FrameCount(); }
    void Maybe(From hook) {
        if (hook != from || awaitedIn >= 0) return;
        awaitedIn = Frame();
        Spawn(this, Wait(Ref<Waiting>(this)));
    }
    static Task<> Wait(Ref<Waiting> self) {
        co_await NextFrame();
        self->resumedIn = Frame();
        self->log->push_back("resumed " + std::to_string(Frame()));
    }
};

}  // namespace

// Whatever hook begins it, a wait for the next frame resumes in the update of the frame after,
// once that frame's OnFrame hooks have run, and never in the frame it began in.
TEST(WaitsFromHooks, NextFrameFromAHookResumesInTheNextFrame) {
    struct Case {
        const char* name;
        Waiting::From from;
    };
    const Case cases[] = {
        {"OnStarted", Waiting::From::OnStarted},
        {"OnFrame", Waiting::From::OnFrame},
        {"OnAfterFrame", Waiting::From::OnAfterFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Lines log;
        auto w = scene.CreateNode("W")->AddComponent<Waiting>();
        w->from = c.from;
        w->log = &log;
        scene.Frame(0.1);
        EXPECT_EQ(w->awaitedIn, 1);
        EXPECT_EQ(w->resumedIn, -1) << "resumed in the frame it began in";
        scene.Frame(0.1);
        scene.Frame(0.1);
        EXPECT_EQ(w->resumedIn, 2);
        EXPECT_EQ(log, (Lines{"OnFrame 1", "OnFrame 2", "resumed 2", "OnFrame 3"}));
    }
}

// A delay that names no clock follows game time: stopped time never ends it, and it counts
// only the game seconds that pass once time runs again.
TEST(WaitsFromHooks, ADelayWithoutAClockFollowsGameTime) {
    struct Case {
        const char* name;
        bool ms;
    };
    const Case cases[] = {{"Delay(1)", false}, {"DelayMs(1000)", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.GetTime().SetTimeScale(0);
        int frame = 0, at = -1;
        auto body = [&]() -> Task<> {
            if (c.ms) co_await DelayMs(1000);
            else co_await Delay(1);
            at = frame;
        };
        Task<> t = body();
        for (frame = 1; frame <= 50; ++frame) scene.Frame(0.1);  // five real seconds
        EXPECT_EQ(at, -1) << "a delay ended while game time stood still";
        // Time runs again at half speed: one game second takes twenty frames of 0.1 s.
        scene.GetTime().SetTimeScale(0.5f);
        for (frame = 1; frame <= 40 && at < 0; ++frame) scene.Frame(0.1);
        EXPECT_EQ(at, 20);
        EXPECT_TRUE(t.IsDone());
    }
}
