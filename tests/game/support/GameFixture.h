#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/ZMgrGame.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrRes.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWin.h"
#include "moxly/ui/ZUIWinDialogue.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

namespace game_test {

using namespace game;
using V = std::vector<std::string>;

// A stand-in for a game window, found by class name as the game finds them (never registered,
// so the real classes keep their names). It notes its shows and the block path it would have
// opened.
class StandInWin : public moxly::ZUIWin {
public:
    int shows = 0;
    std::vector<std::string> openedAt;
    void Init() override {}
    void Show() override;
};

// A dialogue window with one fixed line box; the game's commands run in it.
class TestDialogueWin : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Node> Box;
    using ZUIWinDialogue::Next;

protected:
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override { return Box; }
};

// The stand-ins, by the names of the windows they stand in for.
namespace standin {
class ZUIWinMain : public StandInWin {};
class ZUIWinDialogueMain : public StandInWin {};
class ZUIWinDialogueTips : public StandInWin {};
class ZUIWinTitle : public StandInWin {};
class ZUIWinIdentification : public StandInWin {};
class ZUIWinEnding : public StandInWin {};
class ZUIWinEndTalk : public StandInWin {};
class ZUIWinMagicBook : public StandInWin {};
class ZUIWinRecord : public StandInWin {};
class ZUIWinTarot : public StandInWin {};
class ZUIWinMake : public StandInWin {};
class ZUIWinPhone : public StandInWin {};
}  // namespace standin

// The phone window as the command "phone" sees it: a dialogue window of that class.
namespace talking {
class ZUIWinPhone : public TestDialogueWin {};
}  // namespace talking

// A window from its template "UI/<cls>", named after its class.
template <class W>
engine::Ref<W> FromTemplate(const std::string& cls, engine::Node& canvas) {
    auto tpl = engine::Resources::Load<engine::ObjectTemplate>("UI/" + cls);
    if (!tpl) throw std::runtime_error("no template UI/" + cls);
    auto node = engine::SceneFile::Instantiate(*tpl, &canvas);
    node->SetName(cls);
    return node->GetComponent<W>();
}

// A hidden window node of that name with a window of class W.
template <class W>
engine::Ref<W> StandIn(const std::string& name, engine::Node& canvas) {
    auto node = engine::Node::Create(name, &canvas);
    node->SetActive(false);
    node->AddComponent<engine::CanvasGroup>();
    return node->AddComponent<W>();
}

// The framework's scene with the game's data and command handler, for every test of the game.
// Each suite's fixture puts its own windows and map into it; this one holds the scene, the ways
// of running, finding, clicking and showing, the save data and the notes of what happened
// (log, sounds, music, events of the bus).
class GameFixture : public ::testing::Test {
protected:
    static constexpr double Frame60 = 1.0 / 60.0;

    // On the resources below `folder`; with `overlay`, on a root of the fixture's own where those
    // folders stand in place of the folder's entries of the same names.
    explicit GameFixture(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& overlay = {});
    ~GameFixture() override;

    // Building, for the suites' fixtures. The managers with the game's data and command handler
    // (the events noted from then on); `windows` fills the canvas and `more` adds to the scene
    // in the same batch, before the command handler.
    void BuildScene(const std::function<void(engine::Node& canvas)>& windows,
                    const std::function<void()>& more = {});
    // The map root "TransMap": "Static" (for the map), "Spine" (the visitor) and the talk
    // button "BtnTalkNext" as a 2 x 2 world box at (0, 3).
    engine::Ref<engine::Node> BuildMap();

    void Frames(int n, double dt = Frame60);
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 900, double dt = Frame60);
    // Runs frames of dt for that much game time (at time scale 1).
    void RunFor(double seconds, double dt = Frame60);
    // Runs until no window fades and nothing blocks the input (a frame at least, so that what
    // a click started has begun).
    void Settle();

    // Shows a window (at the block path, when given) and lets its fade-in end.
    void Open(const engine::Ref<moxly::ZUIWin>& w);
    void Open(const engine::Ref<moxly::ZUIWin>& w, const std::string& blockPath);
    void Hide(const engine::Ref<moxly::ZUIWin>& w);
    // The same by class name, as the game's code shows them.
    void ShowWin(const std::string& cls);
    void HideWin(const std::string& cls);
    // Hides every window and runs until they are gone.
    void CloseAll();
    static bool Shown(const engine::Ref<moxly::ZUIWin>& w) { return w && w->GetNode().ActiveSelf(); }

    // The component of the canvas child of that name.
    template <class W>
    engine::Ref<W> Win(const std::string& name) const {
        auto node = canvas->Find(name);
        EXPECT_TRUE(node) << name;
        return node ? node->GetComponent<W>() : engine::Ref<W>();
    }
    // A node below the canvas by its path; throws when absent.
    engine::Ref<engine::Node> At(const std::string& path) const;
    // A node below a window's root, by its path; fails the test when absent.
    engine::Ref<engine::Node> Child(const moxly::ZUIWin& w, const std::string& path) const;
    template <class C>
    engine::Ref<C> ChildComponent(const moxly::ZUIWin& w, const std::string& path) const {
        auto n = Child(w, path);
        return n ? n->GetComponent<C>() : engine::Ref<C>();
    }

    // Clicks the button at the path below the window, as the event system would.
    void Click(const moxly::ZUIWin& w, const std::string& path);
    // Where the centre of a node below the canvas is on the 1920x1080 screen.
    engine::Vec2 ScreenOf(const std::string& path) const;
    // A click of the pointer there, and one frame.
    void ClickAt(const std::string& path);
    // Presses on one node, moves over a few frames and releases over another.
    void DragFromTo(const std::string& from, const std::string& to);

    // A fresh save record and per-visit record.
    void NewGame();
    // The same, and a visit of "Lily".
    void NewVisit();
    ZDataPersist& Persist() { return *data->Persist; }
    ZDataTemp& Temp() { return data->Temp; }
    // Rebuilds the configuration tables with one file's text replaced ("tbtarot").
    void ReplaceTable(const std::string& file, const std::string& json);
    // Writes slot 0 and dates it.
    void WriteSlot(const std::string& json, std::optional<std::time_t> when = std::nullopt);
    std::string SettingsFileText() const;

    // Notes each event of the bus by name into `events`: "MainHPRefresh", "DTipsShow
    // Start/11004" ...
    void RecordEvents();
    // Forgets the events and the sounds so far.
    void ClearNotes();
    std::vector<std::string> Errors() const;
    // Sounds asked for since the notes were last cleared or taken (the test resources hold no
    // clips: each is reported by name), and the same while forgetting them.
    std::vector<std::string> SoundsPlayed() const;
    std::vector<std::string> TakeSounds();
    int CountSound(const std::string& name) const;
    // Music asked for, from the start.
    std::vector<std::string> Music() const;

    std::vector<std::string> events;
    // The block path to open at the moment DTipsShow arrived.
    std::string pathAtTipsShow;

    testing_support::LogCapture log;
    testing_support::TempDir dataDir;
    testing_support::TempDir resDir;
    std::filesystem::path resources;
    testing_support::ResourceRootScope root;
    engine::Scene scene;
    engine::Input& input;
    engine::Ref<engine::Node> managers;
    engine::Ref<engine::Node> canvas;
    engine::Ref<ZMgrData> data;
    engine::Ref<moxly::ZMgrUI> ui;
    engine::Ref<moxly::ZMgrAudio> audio;
    engine::Ref<moxly::ZMgrDialogue> dialogue;
    engine::Ref<moxly::ZMgrRes> res;
    engine::Ref<ZCtrlDialogueCode> ctrl;
    engine::Ref<ZMgrGame> game;
    // The map root's parts, once built.
    engine::Ref<engine::Node> mapStatic;
    engine::Ref<engine::Node> talkNext;
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::SkeletonRenderTexture> skeletonDisplay;

private:
    std::size_t soundMark_ = 0;
};

// The texts of a node's children's line boxes ("Text/Content"), in order.
std::vector<std::string> BubbleTexts(const engine::Node& content);

}  // namespace game_test
