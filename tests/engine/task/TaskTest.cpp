/*
 * Drives coroutine tasks by hand: a test starts a task, advances the scene frame by frame and
 * compares what ran and in which order. A task runs at once up to its first unfinished wait; later
 * the scene's frame, a tween or another task resumes it. The tests also settle how results and
 * exceptions travel, and what becomes of a suspended coroutine when its handle, owner or scene
 * goes away. Coroutine lambdas are stored in objects that outlive their tasks, because captures
 * live in the closure and not in the coroutine frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/task/AsyncOperation.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Marks the frame's hooks in the shared log.
class Probe : public Component {
public:
    explicit Probe(Lines& log) : log_(log) {}

protected:
    void OnFrame() override { log_.push_back("OnFrame"); }
    void OnAfterFrame() override { log_.push_back("OnAfterFrame"); }

private:
    Lines& log_;
};

// Tasks held in a test body are destroyed before the fixture's scene, so they can still withdraw
// their waits from its scheduler.
class TaskTest : public ::testing::Test {
protected:
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    Scene scene;
    Lines log;
};

Task<int> Answer() { co_return 42; }

Task<int> AnswerLater() {
    co_await NextFrame();
    co_return 42;
}

// The exception does not leave the call, even when thrown at once. It is stored in the task and
// comes out of Result() or co_await.
Task<> Fail(bool later) {
    if (later) co_await NextFrame();
    throw std::runtime_error("task failed");
}

// Frees its frame-local sentinel on destruction, so a test can tell frames were freed.
struct Sentinel {
    // The coroutine body adds one to this count before it creates the sentinel, so the count
    // equals the number of frames still allocated.
    std::shared_ptr<int> alive;
    ~Sentinel() {
        if (alive) --*alive;
    }
};

}  // namespace

TEST_F(TaskTest, StartsAtOnceAndCarriesResultOrException) {
    Lines steps;
    auto body = [&]() -> Task<> {
        steps.push_back("begun");
        co_await NextFrame();
        steps.push_back("resumed");
    };
    Task<> t = body();
    EXPECT_EQ(steps, Lines{"begun"});
    EXPECT_FALSE(t.IsDone());
    // Asking an unfinished task for its result is an error; it does not block.
    EXPECT_THROW(t.Result(), std::logic_error);
    scene.Frame(0.1);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(steps, (Lines{"begun", "resumed"}));

    Task<int> a = Answer();
    EXPECT_TRUE(a.IsDone());
    EXPECT_EQ(a.Result(), 42);
    Task<> f = Fail(false);
    EXPECT_TRUE(f.Failed());
    EXPECT_THROW(f.Result(), std::runtime_error);
}

TEST_F(TaskTest, AwaitingTasks) {
    int got = 0;
    bool caught = false;
    auto outer = [&]() -> Task<> {
        // The right side of += is evaluated first, so got is read after the await and not before
        // the suspension.
        got += co_await Answer();       // finished: continues inline
        got += co_await AnswerLater();  // suspends until the inner one ends
        try {
            co_await Fail(true);
        } catch (const std::runtime_error&) {
            caught = true;
        }
    };
    Task<> t = outer();
    EXPECT_EQ(got, 42);
    scene.Frame(0.1);
    EXPECT_EQ(got, 84);
    // Fail(true) was only started during the first frame's update, so its own next-frame wait ends
    // in the second frame.
    EXPECT_FALSE(caught);
    scene.Frame(0.1);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.Failed());
}

TEST_F(TaskTest, ResumePointsWithinTheFrame) {
    // The probe's two entries bracket the update point, which makes the position of each
    // resumption visible in the log.
    scene.CreateNode("probe")->AddComponent<Probe>(log);
    float alpha = 0;
    struct Case {
        const char* name;
        std::function<Task<>(Lines&)> body;
        Lines frame1;  // log of the first frame after the task began (between frames)
    };
    const std::vector<Case> cases = {
        {"next frame",
         [](Lines& l) -> Task<> {
             co_await NextFrame();
             l.push_back("resumed");
         },
         {"OnFrame", "resumed", "OnAfterFrame"}},
        {"end of frame",
         [](Lines& l) -> Task<> {
             co_await EndOfFrame();
             l.push_back("resumed");
         },
         {"OnFrame", "OnAfterFrame", "resumed"}},
        {"end of frame, then next frame, then end of frame",
         [](Lines& l) -> Task<> {
             co_await EndOfFrame();
             l.push_back("eof");
             co_await NextFrame();
             l.push_back("next");
             co_await EndOfFrame();
             l.push_back("eof");
         },
         {"OnFrame", "OnAfterFrame", "eof"}},
        {"tween completion",
         [&alpha](Lines& l) -> Task<> {
             // The duration of 0 finishes the tween in the first frame. The completion callback
             // must run before the awaiting task continues.
             Tween t = Tweens::To([&alpha] { return alpha; }, [&alpha](float a) { alpha = a; }, 1.0f, 0);
             t.OnComplete([&l] { l.push_back("complete"); });
             co_await t;
             l.push_back("resumed");
         },
         {"OnFrame", "complete", "resumed", "OnAfterFrame"}},
        {"delay",
         [](Lines& l) -> Task<> {
             co_await Delay(0.05);
             l.push_back("resumed");
         },
         {"OnFrame", "resumed", "OnAfterFrame"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<> t = c.body(log);
        // Clearing after the start and again after the first frame makes each comparison cover
        // exactly one frame.
        log.clear();
        scene.Frame(0.1);
        EXPECT_EQ(log, c.frame1);
        log.clear();
        scene.Frame(0.1);
        // This is the one case that still has work in the second frame; the others finish in the
        // first.
        if (std::string(c.name).starts_with("end of frame, then")) {
            EXPECT_EQ(log, (Lines{"OnFrame", "next", "OnAfterFrame", "eof"}));
        }
        EXPECT_TRUE(t.IsDone());
    }

    // A next-frame wait begun at the update point waits a whole frame; an end-of-frame wait
    // begun at the end of the frame waits for the next one.
    auto chain = [](Lines& l) -> Task<> {
        co_await NextFrame();
        l.push_back("update 1");
        co_await NextFrame();
        l.push_back("update 2");
        co_await EndOfFrame();
        l.push_back("eof 2");
        co_await EndOfFrame();
        l.push_back("eof 3");
    };
    Task<> t = chain(log);
    log.clear();
    Frames(3);
    EXPECT_EQ(log, (Lines{"OnFrame", "update 1", "OnAfterFrame", "OnFrame", "update 2", "OnAfterFrame", "eof 2",
                          "OnFrame", "OnAfterFrame", "eof 3"}));
}

TEST_F(TaskTest, Delays) {
    struct Case {
        // Holds milliseconds when ms is set, as in the cases with 250 and 1500.
        double seconds;
        bool ms;
        Clock clock;
        float scale;
        double dt;
        int frame;  // frame whose update resumes it; 0 inline; -1 not within 40 frames
    };
    // The expected frame is the first at which the summed deltas reach the delay. 1500 ms at scale
    // 2 and dt 0.25 gains 0.5 s per frame, hence frame 3. With dt 1.0 the game clock gains a third
    // of a second, so 1 s also takes 3 frames. The cap applies before scaling: 10 s at scale 100
    // and dt 0.1 ends in frame 1. The real clock ignores both scale and cap, and delays of zero or
    // less do not suspend.
    const Case cases[] = {
        {1, false, Clock::Game, 1, 0.1, 10},  {1, false, Clock::Real, 1, 0.1, 10},
        {1, false, Clock::Game, 0, 0.1, -1},  {1, false, Clock::Real, 0, 0.1, 10},
        {10, false, Clock::Game, 100, 0.1, 1}, {2, false, Clock::Real, 100, 0.1, 20},
        {1, false, Clock::Game, 1, 1.0, 3},   // the game delta is capped at a third of a second
        {1, false, Clock::Real, 1, 1.0, 1},   {250, true, Clock::Real, 1, 0.1, 3},
        {1500, true, Clock::Game, 2, 0.25, 3}, {0, false, Clock::Game, 1, 0.1, 0},
        {-1, false, Clock::Game, 1, 0.1, 0},  {0, true, Clock::Real, 1, 0.1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << (c.ms ? " ms" : " s") << " clock " << static_cast<int>(c.clock)
                                        << " scale " << c.scale << " dt " << c.dt);
        scene.GetTime().SetTimeScale(c.scale);
        // The body copies frame into at when it resumes. A delay that never suspends therefore
        // records 0, and one that does not end leaves -1.
        int at = -1, frame = 0;
        auto body = [&]() -> Task<> {
            if (c.ms) co_await DelayMs(static_cast<int>(c.seconds), c.clock);
            else co_await Delay(c.seconds, c.clock);
            at = frame;
        };
        // The task is destroyed at the end of each round, before the locals it refers to, so the
        // delay that never ends at scale 0 cannot fire in a later case.
        Task<> t = body();
        for (frame = 1; frame <= 40 && at < 0; ++frame) scene.Frame(c.dt);
        EXPECT_EQ(at, c.frame);
    }
    // The exception comes from the Delay call itself; no task is involved.
    EXPECT_THROW(Delay(std::nan("")), std::invalid_argument);
}

TEST_F(TaskTest, WaitUntilChecksOncePerFrame) {
    int calls = 0;
    bool flag = false;
    auto body = [&]() -> Task<> {
        co_await WaitUntil([&] {
            ++calls;
            return flag;
        });
    };
    Task<> t = body();
    // The condition is checked once at the await, then once in each frame: 1 + 3 = 4 calls, and
    // the fifth sees the flag.
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 4);
    flag = true;
    scene.Frame(0.1);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(calls, 5);

    // Already true: inline. A throwing condition fails the task.
    Task<> inlineTask = body();
    EXPECT_TRUE(inlineTask.IsDone());
    int n = 0;
    auto throwing = [&]() -> Task<> {
        co_await WaitUntil([&]() -> bool {
            // The first check, made inline, returns false so that the task suspends; the throw
            // then happens during the frame's check.
            if (++n > 1) throw std::runtime_error("condition failed");
            return false;
        });
    };
    Task<> bad = throwing();
    scene.Frame(0.1);
    EXPECT_TRUE(bad.Failed());
}

TEST_F(TaskTest, AsyncOperations) {
    class Load : public AsyncOperation {
    public:
        std::string text;
    };
    Ref<Load> op = MakeRef<Load>();
    std::string got;
    // op is captured by reference, so each call of body awaits whatever op holds then: pending,
    // completed, and finally null.
    auto body = [&]() -> Task<> {
        Ref<Load> done = co_await op;
        got = done->text;
    };
    Task<> t = body();
    op->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.5f);
    scene.Frame(0.1);
    EXPECT_FALSE(t.IsDone());
    // The result is stored before Complete(), so that it is in place when the awaiting task reads
    // it.
    op->text = "loaded";
    op->Complete();
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(t.IsDone());  // resumes at the next update point
    scene.Frame(0.1);
    EXPECT_EQ(got, "loaded");

    got.clear();
    Task<> again = body();  // already done: inline
    EXPECT_EQ(got, "loaded");
    op = nullptr;
    // Awaiting a null operation fails the task instead of leaving it suspended forever.
    Task<> null = body();
    EXPECT_TRUE(null.Failed());
}

TEST_F(TaskTest, AwaitingTweens) {
    float v = 0;
    Lines steps;
    auto body = [&](Tween t) -> Task<> {
        co_await t;
        // The await ends the same way for a completed, killed or empty tween, with no exception,
        // so the task has to ask the handle which it was. An empty handle counts as not complete.
        steps.push_back(t.IsComplete() ? "completed" : "killed");
    };
    Tween a = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.3f);
    Tween b = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f);
    Task<> ta = body(a);
    Task<> tb = body(b);
    Task<> tc = body(Tween());  // empty: inline
    EXPECT_EQ(steps, Lines{"killed"});
    // Kill resumes the awaiting task before it returns; no frame is needed.
    b.Kill();
    EXPECT_EQ(steps, (Lines{"killed", "killed"}));
    Frames(3);
    EXPECT_EQ(steps, (Lines{"killed", "killed", "completed"}));
    Task<> td = body(a);  // finished: inline
    EXPECT_EQ(steps.size(), 4u);

    // Completing inside a call resumes the awaiting task inside that call, after OnComplete.
    steps.clear();
    Tween c = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 5.0f);
    c.OnComplete([&] { steps.push_back("OnComplete"); });
    Task<> te = body(c);
    // Unlike a task, a tween accepts several awaiters, and both resume here.
    Task<> tf = body(c);
    c.Complete();
    EXPECT_EQ(steps, (Lines{"OnComplete", "completed", "completed"}));
}

TEST_F(TaskTest, SpawnLogsFailures) {
    testing_support::LogCapture logs;
    Ref<Node> owner = scene.CreateNode("Owner");
    // The task has already failed when Spawn receives it, so the error is logged within the call,
    // along with the owner's name.
    Spawn(owner, Fail(false));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "task failed"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "'Owner'"));
    logs.Clear();
    Spawn(Fail(true));
    // A spawned task is counted until it ends; the frame below both logs the failure and removes
    // it.
    EXPECT_EQ(scene.Service<TaskScheduler>().SpawnedCount(), 1u);
    EXPECT_FALSE(logs.Contains("task failed"));
    scene.Frame(0.1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "task failed"));
    EXPECT_EQ(scene.Service<TaskScheduler>().SpawnedCount(), 0u);
}

namespace {

// A component whose task outlives it: it touches its own members after each wait.
class Waiting : public Component {
public:
    explicit Waiting(Lines& log) : log_(log) {}
    // Passing this as the owner keeps the component in memory while the task is unfinished. Run
    // uses the plain this pointer after its waits and depends on that.
    void Begin() { Spawn(this, Run()); }
    std::string text = "member";

private:
    Task<> Run() {
        co_await Delay(0.25);
        log_.push_back(text + (IsAlive() ? " alive" : " destroyed"));
        co_await NextFrame();
        log_.push_back(text + (IsAlive() ? " alive" : " destroyed"));
    }
    Lines& log_;
};

}  // namespace

TEST_F(TaskTest, SpawnedTaskKeepsItsOwnerInMemoryAndIgnoresDeactivation) {
    Ref<Node> node = scene.CreateNode("n");
    Waiting* raw = node->AddComponent<Waiting>(log).Get();
    raw->Begin();
    node->SetActive(false);
    // With 0.1 s per frame, the 0.25 s delay ends in the third frame. The run then waits for one
    // more frame and is still suspended when the second run begins.
    Frames(3);
    EXPECT_EQ(log, Lines{"member alive"});  // deactivation does not stop it
    node->SetActive(true);
    log.clear();

    // Destroy the owner and drop every handle to it while its task waits.
    raw->Begin();
    node->Destroy();
    node = nullptr;
    Frames(4);
    // The first line is the earlier run's last step: it resumes in the next frame's update, before
    // the destruction requested above has taken effect. The other two come from the second run in
    // the third and fourth frames.
    EXPECT_EQ(log, (Lines{"member alive", "member destroyed", "member destroyed"}));
    EXPECT_EQ(scene.Service<TaskScheduler>().SpawnedCount(), 0u);
}

TEST_F(TaskTest, DestroyingAnUnfinishedTaskWithdrawsItsWaits) {
    auto counter = std::make_shared<int>(0);
    bool resumed = false;
    auto body = [&](std::shared_ptr<int> c) -> Task<> {
        // Counted before the sentinel exists, which takes the count back down when the frame is
        // freed.
        ++*c;
        Sentinel s{c};
        co_await Delay(0.1);
        co_await EndOfFrame();
        resumed = true;
    };
    {
        Task<> t = body(counter);
        EXPECT_EQ(*counter, 1);
        EXPECT_EQ(scene.Service<TaskScheduler>().WaitingCount(), 1u);
    }
    EXPECT_EQ(*counter, 0);
    EXPECT_EQ(scene.Service<TaskScheduler>().WaitingCount(), 0u);
    // Enough frames for both waits to have ended, had either stayed registered.
    Frames(3);
    EXPECT_FALSE(resumed);
}

// The scene is a local here, not a fixture member, because it must be destroyed while the test can
// still look at the count. Each kind suspends on a different sort of wait, and the last one on a
// nested task.
TEST(TaskTeardown, SceneGoingAwayFreesSuspendedTasksWithoutResumingThem) {
    auto counter = std::make_shared<int>(0);
    int resumed = 0;
    float v = 0;
    auto body = [&](std::shared_ptr<int> c, int kind) -> Task<> {
        ++*c;
        Sentinel s{c};
        if (kind == 0) co_await NextFrame();
        if (kind == 1) co_await Delay(100);
        if (kind == 2) co_await EndOfFrame();
        if (kind == 3) co_await WaitUntil([] { return false; });
        if (kind == 4) co_await Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 100.0f);
        if (kind == 5) co_await AnswerLater();
        ++resumed;
    };
    // Declared before the scene's block so that this handle outlives the scene.
    Task<> heldOutside;
    {
        Scene scene;
        Ref<Node> owner = scene.CreateNode("owner");
        for (int kind = 0; kind < 6; ++kind) Spawn(owner, body(counter, kind));
        heldOutside = body(counter, 1);
        // Six spawned tasks plus the one held outside.
        EXPECT_EQ(*counter, 7);
        EXPECT_EQ(resumed, 0);
    }
    EXPECT_EQ(*counter, 1);  // only the task held outside is left, detached
    EXPECT_EQ(resumed, 0);
    // Assigning an empty task frees the old coroutine frame without running the rest of its body.
    heldOutside = Task<>();
    EXPECT_EQ(*counter, 0);
    EXPECT_EQ(resumed, 0);
}

TEST_F(TaskTest, EitherSideOfAnAwaitMayGoAwayFirst) {
    Lines steps;
    auto child = [&]() -> Task<int> {
        co_await NextFrame();
        steps.push_back("child done");
        co_return 1;
    };
    // The parameter is a reference, so the parent does not own the child and either can be freed
    // first.
    auto parent = [&](Task<int>& c) -> Task<> {
        co_await c;
        steps.push_back("parent resumed");
    };
    {
        // The awaiting task is freed first: the child ends later and resumes nobody.
        Task<int> c = child();
        {
            Task<> p = parent(c);
            Task<> second = parent(c);  // one awaiter only: the second one fails
            // The refused await is stored as the second task's failure; the first awaiter keeps
            // its place.
            EXPECT_THROW(second.Result(), std::logic_error);
        }
        scene.Frame(0.1);
        EXPECT_EQ(steps, Lines{"child done"});
        EXPECT_EQ(c.Result(), 1);
    }
    steps.clear();
    {
        // The awaited task is freed first: the awaiting one stays suspended, untouched.
        auto c = std::make_unique<Task<int>>(child());
        Task<> p = parent(*c);
        c.reset();
        Frames(2);
        // Not even "child done" appears, so freeing the child withdrew its next-frame wait too.
        EXPECT_TRUE(steps.empty());
        EXPECT_FALSE(p.IsDone());
    }
}
