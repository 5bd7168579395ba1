/*
 * Tests the helpers a window uses to wire its controls: finding children by name, binding buttons
 * and hover entries to member functions, and playing a sound with each action. SeamScene builds a
 * skeleton scene with one SeamWin, whose Init does the wiring once its children exist, and fills
 * the clip table so that sounds can be recognised by name. The tests invoke the button events or
 * the hover trigger directly and compare the window's counters, the clips now playing and the
 * captured log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/ui/ZUIBuild.h"
#include "support/LogCapture.h"

using engine::LogLevel;
using engine::Node;
using engine::Ref;
using moxly::ZUIWin;
using testing_support::LogCapture;

namespace {

// A screen wired the way every screen is: buttons found by name in Init, "BtnBack" closing it.
class SeamWin : public ZUIWin {
public:
    int clicks = 0, quiet = 0, hovers = 0;
    std::vector<int> picks;

    // The names looked up here must match the nodes SeamScene creates. A missing one makes
    // FindChild throw, so a typing error shows up during registration and not at the first click.
    // The lambda form names the window type explicitly and receives the window as an argument, so
    // it captures nothing.
    void Init() override {
        WireButton(FindChild<engine::Button>("BtnGo"), &SeamWin::Go);
        WireButton(FindChild<engine::Button>("BtnQuiet"), &SeamWin::Quiet, NoSound);
        WireButton<SeamWin>(FindChild<engine::Button>("BtnPick"), [](SeamWin& w) { w.picks.push_back(7); });
        WireBackButton(FindChild<engine::Button>("BtnBack"));
        WireHover(FindChild("Entry"), &SeamWin::Hover);
    }

    // Wires the same button a second time, which lets a test measure what one wiring does to the
    // window's reference count.
    void WireGoAgain() { WireButton(FindChild<engine::Button>("BtnGo"), &SeamWin::Go); }
    using ZUIWin::FindChild;

private:
    void Go() { ++clicks; }
    void Quiet() { ++quiet; }
    void Hover() { ++hovers; }
};

struct SeamScene {
    // Declared before the scene, so it captures messages from the build and is still there while
    // the scene is torn down.
    LogCapture log;
    engine::Scene scene;
    // Must stay declared before s: the build lambda assigns it while s is being initialised, and a
    // later member would be initialised afterwards and lose the value.
    Ref<SeamWin> win;
    moxly::ZSkeletonScene s = moxly::ZSkeletonScene::Build(scene, [this](Node& canvas) {
        // Its children are in place before its Init runs, when the registration does.
        win = moxly::ZUIBuild::AddWindow<SeamWin>("SeamWin", &canvas);
        for (const char* name : {"BtnGo", "BtnQuiet", "BtnPick", "BtnBack"}) {
            moxly::ZUIBuild::AddButton(name, &win->GetNode(), 0, 0, 100, 50, name);
        }
        Node::Create("Entry", &win->GetNode());
    });

    SeamScene() {
        // The clips are stored under the names the window's sound constants hold, and each clip
        // carries the same name, which is what Playing returns. Their samples are all zero.
        for (const char* clip : {ZUIWin::SoundClick, ZUIWin::SoundCancel, ZUIWin::SoundSelect}) {
            s.Res->Audios[clip] = engine::AudioClip::FromPcm16(clip, 1000, 1, std::vector<std::int16_t>(1000));
        }
    }

    Ref<engine::Button> Button(const std::string& name) { return win->FindChild<engine::Button>(name); }
    // The clips of the pooled players now playing, in pool order.
    std::vector<std::string> Playing() {
        std::vector<std::string> out;
        for (auto& p : s.Audio->AudioPlayers()) {
            if (p && p->IsPlaying() && p->Clip()) out.push_back(p->Clip()->Name());
        }
        return out;
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) scene.Frame(0.05);
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(SeamWin, engine::ExecutionOrder::Windows);

TEST(WindowSeamsTest, WiredButtonsRunTheirActionWithTheirSound) {
    struct Case {
        const char* button;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        {"BtnGo", {"mouseclick"}},
        {"BtnQuiet", {}},
        {"BtnPick", {"mouseclick"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case gets a fresh scene, because a clip still playing from an earlier button would
        // otherwise appear in the next list.
        SeamScene t;
        t.Button(c.button)->onClick.Invoke();
        EXPECT_EQ(t.Playing(), c.sounds);
        EXPECT_EQ(t.log.Count(LogLevel::Warning) + t.log.Count(LogLevel::Error), 0);
    }
    // One shared scene now shows that the three wirings do not run each other's actions.
    SeamScene t;
    t.Button("BtnGo")->onClick.Invoke();
    t.Button("BtnQuiet")->onClick.Invoke();
    t.Button("BtnPick")->onClick.Invoke();
    EXPECT_EQ(t.win->clicks, 1);
    EXPECT_EQ(t.win->quiet, 1);
    EXPECT_EQ(t.win->picks, std::vector<int>{7});
}

TEST(WindowSeamsTest, TheBackButtonHidesTheWindowWithTheCancelSound) {
    SeamScene t;
    t.s.UI->WinShow<SeamWin>();
    t.Settle();
    ASSERT_TRUE(t.win->GetNode().ActiveSelf());
    t.Button("BtnBack")->onClick.Invoke();
    // The sound is read right after the click, while the window is still fading. The node goes
    // inactive later.
    EXPECT_EQ(t.Playing(), std::vector<std::string>{"cancel"});
    t.Settle();
    EXPECT_FALSE(t.win->GetNode().ActiveSelf());
}

TEST(WindowSeamsTest, AHoverEntryPlaysTheSelectSound) {
    SeamScene t;
    auto trigger = t.win->FindChild<engine::EventTrigger>("Entry");
    engine::PointerEventData e;
    trigger->OnPointerEntered(e);
    EXPECT_EQ(t.Playing(), std::vector<std::string>{"mouseselect"});
    EXPECT_EQ(t.win->hovers, 1);
    trigger->OnPointerLeft(e);
    EXPECT_EQ(t.win->hovers, 1) << "an enter entry only";
}

TEST(WindowSeamsTest, WiringHoldsTheWindowWeakly) {
    SeamScene t;
    // Fetched while the window is alive, since the lookup goes through it.
    auto go = t.Button("BtnGo");
    // The listeners add no handle to the window: it can go while its buttons still exist.
    int before = t.win->RefCount();
    t.win->WireGoAgain();
    EXPECT_EQ(t.win->RefCount(), before);
    // The handle tests false after the destroy, so the counter is read through a raw pointer taken
    // beforehand.
    auto* win = t.win.Get();
    win->Destroy();
    t.scene.Frame(0.05);
    go->onClick.Invoke();
    EXPECT_EQ(win->clicks, 0) << "a click after the window is gone does nothing";
    EXPECT_FALSE(t.win);
    EXPECT_TRUE(t.Playing().empty());
}

TEST(WindowSeamsTest, AClickSoundThatCannotPlayKeepsTheAction) {
    SeamScene t;
    // Without the audio manager the click sound fails with a logged error, and the wired action
    // must run regardless.
    t.s.Audio->GetNode().Destroy();
    t.scene.Frame(0.05);
    t.Button("BtnGo")->onClick.Invoke();
    EXPECT_EQ(t.win->clicks, 1);
    EXPECT_TRUE(t.log.Contains(LogLevel::Error, "no ZMgrAudio in the scene")) << "one error naming the manager";
}

TEST(WindowSeamsTest, FindChildNamesTheWindowAndThePath) {
    SeamScene t;
    EXPECT_EQ(t.win->FindChild("BtnGo/Label")->Name(), "Label");
    struct Case {
        std::function<void()> find;
        std::string message;
    };
    // The message quotes the path as it was asked for and names the node the search began at. The
    // last case starts at BtnGo, so its message ends in Canvas/SeamWin/BtnGo. The third finds the
    // child but not the component, which has its own wording.
    const std::vector<Case> cases = {
        {[&] { t.win->FindChild("BtnGone"); }, "SeamWin: no child \"BtnGone\" under Canvas/SeamWin"},
        {[&] { t.win->FindChild("BtnGo/Caption"); }, "SeamWin: no child \"BtnGo/Caption\" under Canvas/SeamWin"},
        {[&] { t.win->FindChild<engine::Text>("BtnGo"); },
         "SeamWin: the child \"BtnGo\" under Canvas/SeamWin has no Text"},
        {[&] { t.win->FindChild(*t.win->FindChild("BtnGo"), "Nope"); },
         "SeamWin: no child \"Nope\" under Canvas/SeamWin/BtnGo"},
    };
    for (const auto& c : cases) {
        try {
            c.find();
            // Reached when the lookup returns instead of throwing.
            ADD_FAILURE() << "found: " << c.message;
        } catch (const engine::NullReferenceError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The third case above showed that BtnGo itself has no Text, so with the flag set the match
    // comes from below it.
    EXPECT_TRUE(t.win->FindChild<engine::Text>("BtnGo", true)) << "on it or below it";
}
