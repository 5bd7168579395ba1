#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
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

// A dialogue window with one fixed line box; the game's commands run in it.
class TestDialogueWin : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Node> Box;
    using ZUIWinDialogue::Next;

protected:
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override { return Box; }
};

// Stand-ins for the game's windows, found by class name as the game finds them (never
// registered, so the real classes keep their names).
class StandInWin : public moxly::ZUIWin {
public:
    int shows = 0;
    void Init() override {}
    void Show() override {
        ++shows;
        ZUIWin::Show();
    }
};
class ZUIWinMain : public StandInWin {};
class ZUIWinDialogueMain : public StandInWin {};
class ZUIWinTitle : public StandInWin {};
class ZUIWinIdentification : public StandInWin {};
class ZUIWinEnding : public StandInWin {};
class ZUIWinEndTalk : public StandInWin {};
class ZUIWinMagicBook : public StandInWin {};
class ZUIWinTarot : public StandInWin {};
// The phone window as the command "phone" sees it: a dialogue window of that class with the
// message images.
class ZUIWinPhone : public TestDialogueWin {};

// The game's managers and command handler on the framework, with stand-in windows, a map root
// and a camera, on the test resources (small dialogue files and maps).
class GameFixture : public ::testing::Test {
protected:
    static constexpr double Frame60 = 1.0 / 60.0;

    GameFixture();
    ~GameFixture() override;

    void RecordEvents();

    void Frames(int n, double dt = Frame60);
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, double dt = Frame60);
    // Opens the dialogue window at "Cmd/<block>" and runs until its first line is shown (the
    // commands at position 0 have run).
    void Run(int block) { RunIn(win, "Cmd/" + std::to_string(block)); }
    void RunIn(const engine::Ref<TestDialogueWin>& w, const std::string& blockPath);
    // Hides every window and runs until they are gone.
    void CloseAll();

    // A fresh save record and per-visit record.
    void NewGame();
    ZDataPersist& Persist() { return *data->Persist; }
    ZDataTemp& Temp() { return data->Temp; }

    // Events of the bus, in dispatch order: "MainHPRefresh", "DTipsShow Start/11004" ...
    std::vector<std::string> events;
    // What the bench stand-in answers to MakeIsOver.
    bool benchMade = false;
    // The block path to open at the moment DTipsShow arrived.
    std::string pathAtTipsShow;

    int Shows(const engine::Ref<StandInWin>& w) const { return w->shows; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> SoundsPlayed() const;

    testing_support::LogCapture log;
    testing_support::TempDir dataDir;
    testing_support::ResourceRootScope root;
    engine::Scene scene;
    engine::Input& input;
    engine::Ref<ZMgrData> data;
    engine::Ref<moxly::ZMgrUI> ui;
    engine::Ref<moxly::ZMgrAudio> audio;
    engine::Ref<moxly::ZMgrDialogue> dialogue;
    engine::Ref<ZMgrGame> game;
    engine::Ref<ZCtrlDialogueCode> ctrl;
    engine::Ref<engine::Node> mapStatic;
    engine::Ref<engine::Node> talkNext;
    engine::Ref<TestDialogueWin> win;
    engine::Ref<ZUIWinPhone> phone;
    engine::Ref<StandInWin> first;
    engine::Ref<StandInWin> main;
    engine::Ref<StandInWin> dmain;
    engine::Ref<StandInWin> title;
    engine::Ref<StandInWin> identification;
    engine::Ref<StandInWin> ending;
    engine::Ref<StandInWin> endTalk;
    engine::Ref<StandInWin> magicBook;
    engine::Ref<StandInWin> tarot;
    engine::Ref<engine::RawImage> render;
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::SkeletonRenderTexture> spineDisplay;
};

}  // namespace game_test
