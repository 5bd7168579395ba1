/*
 * Checks two timing rules of the frame loop: when a requested destruction takes effect, and when a
 * component gets its single start. Both tests are table driven and build a new scene for each row,
 * so no state passes between rows. A small component with replaceable actions serves both: one
 * test plants a destroy call at a chosen point of the frame and compares a journal of events, the
 * other applies steps in sequence and compares a running count of starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

using engine::Component;
using engine::FramePhase;
using engine::Node;
using engine::Ref;
using engine::Scene;
using engine::Task;
using Lines = std::vector<std::string>;

namespace {

// Runs an optional action in each of its frame hooks and counts its starts.
class Stage : public Component {
public:
    std::function<void()> onFrame, onAfterFrame;
    int starts = 0;
    // Null leaves the removal unrecorded, as for the driver component below, which never has it
    // set.
    Lines* removals = nullptr;

protected:
    void OnStarted() override { ++starts; }
    void OnFrame() override {
        // Taking the action out of its slot before the call makes it run in one frame and not in
        // the next, and lets the action install a successor without overwriting the function being
        // executed.
        if (onFrame) std::exchange(onFrame, nullptr)();
    }
    void OnAfterFrame() override {
        if (onAfterFrame) std::exchange(onAfterFrame, nullptr)();
    }
    void OnRemoved() override {
        if (removals) removals->push_back("removed");
    }
};

}  // namespace

// A destruction asked for anywhere in a frame, up to its end-of-frame continuations, takes
// effect after them and before rendering: those continuations still find the object.
TEST(FrameOrder, ObjectsDestroyedInAFrameLiveThroughItsEndOfFrameContinuations) {
    enum class AskedIn { OnFrame, UpdateContinuation, OnAfterFrame, EarlierEndOfFrameContinuation };
    struct Case {
        const char* name;
        AskedIn where;
    };
    const Case cases[] = {
        {"OnFrame", AskedIn::OnFrame},
        {"update continuation", AskedIn::UpdateContinuation},
        {"OnAfterFrame", AskedIn::OnAfterFrame},
        {"an earlier end-of-frame continuation", AskedIn::EarlierEndOfFrameContinuation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Lines journal;
        Ref<Node> victim = scene.CreateNode("Victim");
        // The child is never destroyed directly, so its removal shows that a destroyed node takes
        // its descendants with it.
        Ref<Node> child = scene.CreateNode("Child", victim.Get());
        Ref<Stage> part = child->AddComponent<Stage>();
        part->removals = &journal;
        Ref<Stage> driver = scene.CreateNode("Driver")->AddComponent<Stage>();
        scene.Frame(0.1);  // both started

        auto destroy = [victim] { victim->Destroy(); };
        // The closure captures nothing and takes its inputs by value, so the coroutine frame owns
        // copies that are still there when it resumes after the co_await.
        auto asker = [](std::function<void()> act, bool atEnd) -> Task<> {
            if (atEnd) co_await engine::EndOfFrame();
            else co_await engine::NextFrame();
            act();
        };
        // Registered before the observer, so it runs before it in the end-of-frame phase.
        if (c.where == AskedIn::UpdateContinuation) engine::Spawn(asker(destroy, false));
        if (c.where == AskedIn::EarlierEndOfFrameContinuation) engine::Spawn(asker(destroy, true));
        if (c.where == AskedIn::OnFrame) driver->onFrame = destroy;
        if (c.where == AskedIn::OnAfterFrame) driver->onAfterFrame = destroy;

        // The closure is a named local because the coroutine reads its captures through that
        // object after resuming; a temporary closure would be gone by then.
        auto observer = [&]() -> Task<> {
            co_await engine::EndOfFrame();
            bool alive = victim && child && part && scene.Find("Victim/Child") == child;
            journal.push_back(alive ? "end of frame: alive" : "end of frame: gone");
        };
        Task<> watching = observer();
        int render = scene.AddPhaseHook(FramePhase::Render, [&] {
            journal.push_back(!victim && !child && !part && !scene.Find("Victim") ? "render: gone" : "render: alive");
        });
        scene.Frame(0.1);
        // The hook holds references to this iteration's locals, so it is taken off before they
        // leave scope.
        scene.RemovePhaseHook(render);

        EXPECT_TRUE(watching.IsDone());
        // The order is the point: the observer resumes with every handle still set, then the
        // child's component gets its removal hook, then the render hook sees empty handles. A
        // destruction applied too early would put "removed" first.
        EXPECT_EQ(journal, (Lines{"end of frame: alive", "removed", "render: gone"}));
        EXPECT_FALSE(victim);
        EXPECT_FALSE(part);
        EXPECT_TRUE(driver);
    }
}

// OnStarted runs once, in the first frame in which the component is active; a component
// deactivated before its first frame waits for its next activation, however long that takes.
TEST(FrameOrder, AComponentDeactivatedBeforeItsFirstFrameStartsOnceWhenActiveAgain) {
    // Steps of a case act on the same three objects one after another, so each one starts from the
    // state its predecessors left.
    struct Step {
        const char* what;
        std::function<void(Node& parent, Node& own, Stage& c)> act;
        int starts;  // total after the step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Builds a step that runs n frames. The count is captured by value because the returned
    // closure outlives this call, and the parent node serves just as a way to reach the scene.
    auto frames = [](int n) {
        return [n](Node& p, Node&, Stage&) {
            for (int i = 0; i < n; ++i) p.GetScene().Frame(0.1);
        };
    };
    const Case cases[] = {
        {"its own object",
         {{"deactivated before the first frame", [](Node&, Node& o, Stage&) { o.SetActive(false); }, 0},
          {"frames while inactive", frames(3), 0},
          {"active again", [](Node&, Node& o, Stage&) { o.SetActive(true); }, 0},
          {"the next frame starts it", frames(1), 1},
          {"later frames", frames(3), 1},
          {"off and on again", [](Node&, Node& o, Stage&) { o.SetActive(false); o.SetActive(true); }, 1},
          {"and more frames", frames(2), 1}}},
        {"its parent",
         {{"parent deactivated", [](Node& p, Node&, Stage&) { p.SetActive(false); }, 0},
          {"frames while inactive", frames(2), 0},
          {"own flag toggled under the inactive parent",
           [](Node&, Node& o, Stage&) { o.SetActive(false); o.SetActive(true); }, 0},
          {"frames while still inactive", frames(2), 0},
          {"parent active again", [](Node& p, Node&, Stage&) { p.SetActive(true); }, 0},
          {"the next frame starts it", frames(1), 1},
          {"later frames", frames(2), 1}}},
        {"the component disabled",
         {{"disabled", [](Node&, Node&, Stage& c) { c.SetEnabled(false); }, 0},
          {"frames while disabled", frames(2), 0},
          {"enabled", [](Node&, Node&, Stage& c) { c.SetEnabled(true); }, 0},
          {"the next frame starts it", frames(1), 1},
          {"later frames", frames(2), 1}}},
        {"off and on before the first frame",
         {{"off and on", [](Node&, Node& o, Stage&) { o.SetActive(false); o.SetActive(true); }, 0},
          {"the first frame starts it once", frames(1), 1},
          {"later frames", frames(2), 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Ref<Node> parent = scene.CreateNode("P");
        Ref<Node> own = scene.CreateNode("C", parent.Get());
        Ref<Stage> comp = own->AddComponent<Stage>();
        for (const auto& s : c.steps) {
            s.act(*parent, *own, *comp);
            // Checked after every step, not just at the end, so a start made by the activation
            // itself is caught: in the first case the total is still 0 after "active again" and
            // becomes 1 with the following frame.
            EXPECT_EQ(comp->starts, s.starts) << s.what;
        }
    }
}
