/*
 * Tests the window manager: registration, the order of its window list, which window takes input,
 * the fades, and the overlay that blocks clicks while they run. WinShow and WinHide reorder the
 * list and move the focus at once, and then leave a fade running that is advanced by scene frames.
 * Each running fade holds one level of BlockDepth, and the overlay goes away when the depth is
 * back at zero. The tests act, step frames, and compare the list order, the input flags and the
 * hook counters of the windows from WindowTestScene.h.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "support/LogCapture.h"
#include "WindowTestScene.h"

using engine::Ref;
using moxly::ZMgrUI;
using moxly::ZUIWin;

// The classes live in a header that several sources include, so their registration is kept in this
// one source file.
ENGINE_REGISTER_COMPONENT(WinA, engine::ExecutionOrder::Windows);
ENGINE_REGISTER_COMPONENT(WinB, engine::ExecutionOrder::Windows);
ENGINE_REGISTER_COMPONENT(WinC, engine::ExecutionOrder::Windows);
ENGINE_REGISTER_COMPONENT(WinASub, engine::ExecutionOrder::Windows);

namespace {

// Writes the list from first to last with the leading "Win" of each type name cut off, so WinB,
// WinA, WinC becomes "BAC".
std::string Order(const ZMgrUI& ui) {
    std::string s;
    for (auto& w : ui.WinList()) s += w->TypeName().substr(3);
    return s;
}

// The digits stand for A, B and C in that fixed order, whatever their places in the list: "011"
// means A takes no input.
std::string Interactable(const WindowScene& s) {
    std::string out;
    for (ZUIWin* w : std::vector<ZUIWin*>{s.a.Get(), s.b.Get(), s.c.Get()}) out += w->CGroup->interactable ? "1" : "0";
    return out;
}

}  // namespace

TEST(WindowManagerTest, RegistrationInitsInOrderAndFindsByExactClass) {
    WindowScene s;
    EXPECT_EQ(Order(*s.ui), "ABC");
    EXPECT_EQ(s.a->inits, 1);
    EXPECT_TRUE(s.a->CGroup);
    EXPECT_EQ(s.ui->WinFind<WinB>(), s.b);
    EXPECT_FALSE(s.ui->WinFind<WinASub>()) << "no window of that exact class";
    // A, B and C all derive from ZUIWin, yet asking for the base class finds nothing, because the
    // match is on the exact class.
    EXPECT_FALSE(s.ui->WinFind<ZUIWin>());
}

TEST(WindowManagerTest, ShowHideAndToTopMoveTheFocus) {
    struct Step {
        const char* what;
        std::function<void(WindowScene&)> act;
        std::string order;
        std::string interactable;  // A, B, C
        // Running totals since the scene was built, not the restores of a single step.
        int restoresA, restoresB;
    };
    // The steps share one scene, so each starts from the state the one before left. Showing B
    // gives "BAC" and takes input from A, now second. Hiding B later sends it to the end, "ACB",
    // and raises A's restores to 1. Hiding A gives "CBA", where C is first but was never shown, so
    // nobody's count rises.
    std::vector<Step> steps = {
        {"show B", [](WindowScene& s) { s.ui->WinShow<WinB>(); }, "BAC", "011", 0, 0},
        {"show A over B", [](WindowScene& s) { s.ui->WinShow<WinA>(); }, "ABC", "101", 0, 0},
        {"show A again: B (second) loses input again", [](WindowScene& s) { s.ui->WinShow<WinA>(); }, "ABC", "101", 0, 0},
        {"hide B (not first): first gets focus back anyway", [](WindowScene& s) { s.ui->WinHide<WinB>(); }, "ACB", "101", 1, 0},
        {"hide B again (inactive): nothing", [](WindowScene& s) { s.ui->WinHide<WinB>(); }, "ACB", "101", 1, 0},
        {"hide A: C first but inactive", [](WindowScene& s) { s.ui->WinHide<WinA>(); }, "CBA", "001", 1, 0},
    };
    WindowScene s;
    for (auto& st : steps) {
        st.act(s);
        // Ends the fades before the next step, so a window that was just hidden is really inactive
        // when it is hidden again.
        s.Settle();
        EXPECT_EQ(Order(*s.ui), st.order) << st.what;
        EXPECT_EQ(Interactable(s), st.interactable) << st.what;
        EXPECT_EQ(s.a->restores, st.restoresA) << st.what;
        EXPECT_EQ(s.b->restores, st.restoresB) << st.what;
        EXPECT_EQ(s.ui->BlockDepth(), 0) << st.what;
    }
}

TEST(WindowManagerTest, KeepInteractableAndWidgetsKeepTheWindowBelowInteractable) {
    struct Case {
        bool keepA, widgetB;
        bool aInteractable;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (auto& c : cases) {
        WindowScene s;
        s.a->KeepInteractable = c.keepA;
        s.b->IsWidget = c.widgetB;
        s.ui->WinShow<WinA>();
        s.ui->WinShow<WinB>();
        EXPECT_EQ(s.a->CGroup->interactable, c.aInteractable) << c.keepA << c.widgetB;
    }
}

TEST(WindowManagerTest, HidingTheOnlyShownWindowGivesItsOwnFocusBack) {
    {
        WindowScene s;
        s.ui->WinShow<WinA>();
        s.Settle();
        s.ui->WinHide<WinA>();
        EXPECT_EQ(Order(*s.ui), "BCA");
        EXPECT_EQ(s.a->restores, 0) << "B is first but inactive: nobody gets the focus back";
    }
    WindowScene one;
    // With A alone in the list, moving it to the end leaves it first, and it is still active
    // because its fade-out has not run yet. It therefore gets its own focus back.
    one.ui->InitWin({one.a});
    one.ui->WinShow<WinA>();
    one.Settle();
    one.ui->WinHide<WinA>();
    EXPECT_EQ(one.a->restores, 1);
    EXPECT_TRUE(one.a->CGroup->interactable);
    EXPECT_TRUE(one.a->GetNode().ActiveSelf()) << "the restore runs before the fade-out";
    one.Settle();
    EXPECT_FALSE(one.a->GetNode().ActiveSelf());
}

TEST(WindowManagerTest, FadesFollowTheirClockAndDelay) {
    // At 1/60 s per frame, 9 frames are 0.15 s and 19 are about 0.32 s, by which time the fade is
    // over. With a delay of 0.5 s, 29 frames (0.48 s) leave alpha at 0, and 50 frames (0.83 s)
    // cover delay and fade. At time scale 100 one frame is about 1.7 s of game time.
    struct Case {
        const char* what;
        float timeScale;
        bool ignoreTimeScale;
        float delay;
        int frames;  // at 1/60 s real time each
        float alpha;
    } cases[] = {
        {"game time, halfway-ish", 1, false, 0, 9, 0.75f},
        {"game time, done", 1, false, 0, 19, 1},
        {"time scale 0 freezes game-time fades", 0, false, 0, 30, 0},
        {"time scale 0, real-time fade runs", 0, true, 0, 19, 1},
        {"time scale 100 ends a game-time fade in one frame", 100, false, 0, 1, 1},
        {"time scale 100, real-time fade at normal speed", 100, true, 0, 9, 0.75f},
        {"delay holds the fade at 0", 1, false, 0.5f, 29, 0},
        {"delay then fade", 1, false, 0.5f, 30 + 20, 1},
    };
    for (auto& c : cases) {
        WindowScene s;
        s.a->SetFadeOptions(c.delay, c.ignoreTimeScale);
        s.scene.GetTime().SetTimeScale(c.timeScale);
        s.ui->WinShow<WinA>();
        EXPECT_TRUE(s.a->GetNode().ActiveSelf()) << c.what;
        // The block opens with the call itself, before any frame, and so covers the show delay
        // too.
        EXPECT_EQ(s.ui->BlockDepth(), 1) << c.what;
        EXPECT_TRUE(s.block->ActiveSelf()) << c.what;
        s.Frames(c.frames);
        EXPECT_NEAR(s.a->CGroup->alpha, c.alpha, 0.02f) << c.what;
        // The finished fade is recognised by an expected alpha of exactly 1. The depth, the
        // overlay and the show-over hook must then agree with it.
        bool done = c.alpha == 1;
        EXPECT_EQ(s.ui->BlockDepth(), done ? 0 : 1) << c.what;
        EXPECT_EQ(s.block->ActiveSelf(), !done) << c.what;
        EXPECT_EQ(s.a->showOvers, done ? 1 : 0) << c.what;
    }
}

TEST(WindowManagerTest, CutShortFadesCompleteOnceAndKeepTheBlockBalanced) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    WindowScene s;
    s.a->journal = &journal;
    s.a->SetFadeOptions(0.5f, false);
    s.ui->WinShow<WinA>();
    // Three frames are 0.05 s, well inside the 0.5 s delay.
    s.Frames(3);
    EXPECT_EQ(s.a->CGroup->alpha, 0) << "still in the show delay";
    s.ui->WinHide<WinA>();
    EXPECT_EQ(s.a->showOvers, 1) << "hiding during the delay completes the show at once";
    // The interrupted show gave its level back before the hide took one, so the depth is 1 and not
    // 2.
    EXPECT_EQ(s.ui->BlockDepth(), 1);
    s.ui->WinShow<WinA>();  // cuts the hide short: deactivated, then activated again
    EXPECT_EQ(s.a->hideOvers, 1);
    EXPECT_EQ(s.ui->BlockDepth(), 1);
    s.Settle();
    EXPECT_EQ(s.ui->BlockDepth(), 0);
    EXPECT_FALSE(s.block->ActiveSelf());
    // Each hook appears once per transition. The cut-short hide still reports deactivation and
    // then hideOver before the window is activated again.
    EXPECT_EQ(journal, (std::vector<std::string>{"WinA.activated", "WinA.showOver", "WinA.deactivated",
                                                 "WinA.hideOver", "WinA.activated", "WinA.showOver"}));
}

TEST(WindowManagerTest, TwoFadesAtOnceHoldTheOverlayUntilBothEnd) {
    WindowScene s;
    s.b->SetFadeOptions(0.2f, false);
    s.ui->WinShow<WinA>();
    s.ui->WinShow<WinB>();
    EXPECT_EQ(s.ui->BlockDepth(), 2);
    // After 20 frames, 0.33 s, A's fade is done while B, which waited 0.2 s first, is still
    // fading.
    s.Frames(20);
    EXPECT_EQ(s.ui->BlockDepth(), 1);
    EXPECT_TRUE(s.block->ActiveSelf());
    s.Settle();
    EXPECT_EQ(s.ui->BlockDepth(), 0);
    EXPECT_FALSE(s.block->ActiveSelf());
    // The depth must not fall below zero here, or the BlockShow that follows would reach just zero
    // and fail to turn navigation off.
    s.ui->BlockHide();
    EXPECT_EQ(s.ui->BlockDepth(), 0) << "an unpaired close is harmless";
    EXPECT_TRUE(s.events->sendNavigationEvents);
    s.ui->BlockShow();
    EXPECT_FALSE(s.events->sendNavigationEvents);
    s.ui->BlockHide();
    EXPECT_TRUE(s.events->sendNavigationEvents);
}

TEST(WindowManagerTest, AnExceptionInAnActivationHookLeavesNoBlockOpen) {
    testing_support::LogCapture log;
    WindowScene s;
    // OnActivated throws in the middle of showing the window. The error is logged, and the block
    // level taken for the fade still has to be released.
    s.a->throwOnActivate = true;
    s.ui->WinShow<WinA>();
    s.Settle();
    EXPECT_EQ(s.ui->BlockDepth(), 0);
    EXPECT_FALSE(s.block->ActiveSelf());
    EXPECT_TRUE(log.Contains("activation failed"));
}

TEST(WindowManagerTest, UnknownWindowsAreLoggedAndIgnored) {
    testing_support::LogCapture log;
    WindowScene s;
    s.ui->WinShow<WinASub>();
    s.ui->WinHide<WinASub>();
    EXPECT_EQ(s.ui->WinToTop<WinASub>().Get(), nullptr);
    // A second WinC that was added to the canvas but not registered. Passing it directly is
    // refused even though another WinC is in the list, so the instance counts and not just its
    // class.
    auto stray = moxly::ZUIBuild::AddWindow<WinC>("Stray", s.scene.Find("Canvas").Get());
    s.ui->WinShow<WinC>(stray);
    EXPECT_FALSE(stray->GetNode().ActiveSelf());
    EXPECT_EQ(Order(*s.ui), "ABC");
    EXPECT_EQ(s.ui->BlockDepth(), 0);
    // One error each for the show, the hide and the to-top of the unknown class, and one for the
    // stray window.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

TEST(WindowManagerTest, TheLoadingCoverFadesOnRealTimeUnderABlock) {
    WindowScene s;
    auto cover = s.scene.CreateNode("Loading", s.scene.Find("Canvas").Get());
    cover->SetActive(false);
    s.ui->CGroupLoading = cover->AddComponent<engine::CanvasGroup>();
    auto bus = moxly::ZMgrEvent::Ins;
    int heard = 0;
    // This handler is registered before the cover appears, and ShowLoading drops it, so the later
    // dispatch is not heard.
    bus->Regist<int>(moxly::ZEventHandler::From([&]() { ++heard; }));
    s.scene.GetTime().SetTimeScale(0);  // real time: the cover fades anyway

    bool shown = false;
    // The lambda is kept in a named variable because a coroutine reads its captures through the
    // closure, which must outlive the suspended task. Calling a temporary lambda would leave those
    // references dangling.
    auto show = [&]() -> engine::Task<void> {
        co_await s.ui->ShowLoading();
        shown = true;
    };
    // Spawn runs the task up to its first wait right away, so the cover is active and the block
    // open before any frame.
    engine::Spawn(show());
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(s.ui->BlockDepth(), 1);
    bus->Dispatch<int>();
    EXPECT_EQ(heard, 0) << "temporary handlers were dropped";
    s.Frames(30);  // 0.5 s of the 0.6 s fade
    EXPECT_FALSE(shown);
    // Ten more frames bring the total to about 0.67 s, past the end of the fade, and the awaiting
    // task resumes.
    s.Frames(10);
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.ui->CGroupLoading->alpha, 1);
    EXPECT_EQ(s.ui->BlockDepth(), 0);

    bool hidden = false;
    auto hide = [&]() -> engine::Task<void> {
        co_await s.ui->HideLoading();
        hidden = true;
    };
    engine::Spawn(hide());
    s.Frames(40);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(s.ui->BlockDepth(), 0);
}
