#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/ZMgrGame.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIWinEnding.h"
#include "game/ui/ZUIWinMap.h"
#include "game/ui/ZUIWinSave.h"
#include "game/ui/ZUIWinSettings.h"
#include "game/ui/ZUIWinSettingsSound.h"
#include "game/ui/ZUIWinTitle.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWin.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

namespace menu_test {

using namespace game;

// The other screens, as the menu finds them: by class name. Each notes its shows and the
// block path it would have opened.
class StandInWin : public moxly::ZUIWin {
public:
    int shows = 0;
    std::vector<std::string> openedAt;
    void Init() override {}
    void Show() override {
        ++shows;
        openedAt.push_back(moxly::ZMgrDialogue::Instance().BlockPathToOpen.value_or("(none)"));
        ZUIWin::Show();
    }
};
class ZUIWinPhone : public StandInWin {};
class ZUIWinDialogueMain : public StandInWin {};
class ZUIWinDialogueTips : public StandInWin {};
class ZUIWinEndTalk : public StandInWin {};
class ZUIWinMain : public StandInWin {};
class ZUIWinIdentification : public StandInWin {};
class ZUIWinMagicBook : public StandInWin {};
class ZUIWinRecord : public StandInWin {};
class ZUIWinTarot : public StandInWin {};
class ZUIWinMake : public StandInWin {};

// The menu windows from their shipped templates, on the game's managers, with stand-ins for
// the other screens, a map root with the shop map and the shipped resources. The title is the
// first window; tests begin once it stands.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr double Frame60 = 1.0 / 60.0;

    MenuFixture();
    ~MenuFixture() override;

    void Frames(int n, double dt = Frame60);
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, double dt = Frame60);
    // Runs frames of dt for that much game time (at time scale 1).
    void RunFor(double seconds, double dt = Frame60);
    // Plays the title's intro clip to its end at once (its sounds are taken).
    void EndIntro();
    // Runs until no window fades and no sequence holds the input block.
    void Settle();
    // Shows a window and lets its fade-in end.
    template <class W>
    void Open(const engine::Ref<W>& w) {
        ui->WinShow<moxly::ZUIWin>(w);
        Settle();
    }
    void Hide(const engine::Ref<moxly::ZUIWin>& w) {
        ui->WinHide<moxly::ZUIWin>(w);
        Settle();
    }

    // A node below a window's root, by its literal path; fails the test when absent.
    engine::Ref<engine::Node> Child(const moxly::ZUIWin& w, const std::string& path) const;
    template <class C>
    engine::Ref<C> ChildComponent(const moxly::ZUIWin& w, const std::string& path) const {
        auto n = Child(w, path);
        return n ? n->GetComponent<C>() : engine::Ref<C>();
    }
    // Clicks the button at the path below the window, as the event system would.
    void Click(const moxly::ZUIWin& w, const std::string& path);
    static bool Shown(const engine::Ref<moxly::ZUIWin>& w) { return w && w->GetNode().ActiveSelf(); }

    // Sounds asked for since the last call (the test resources hold no clips: each is reported
    // by name), and the music.
    std::vector<std::string> TakeSounds();
    std::vector<std::string> Music() const;
    std::vector<std::string> Errors() const;

    // Writes slot 0 and dates it.
    void WriteSlot(const std::string& json, std::optional<std::time_t> when = std::nullopt);
    std::string SettingsFileText() const;

    testing_support::LogCapture log;
    testing_support::TempDir dataDir;
    testing_support::ResourceRootScope root;
    engine::Scene scene;
    engine::Ref<ZMgrData> data;
    engine::Ref<moxly::ZMgrUI> ui;
    engine::Ref<moxly::ZMgrAudio> audio;
    engine::Ref<moxly::ZMgrDialogue> dialogue;
    engine::Ref<ZMgrGame> game;
    engine::Ref<ZCtrlDialogueCode> ctrl;
    engine::Ref<engine::Node> mapStatic;
    // The visitor on the map ("TransMap/Spine").
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::SkeletonRenderTexture> skeletonDisplay;

    engine::Ref<ZUIWinTitle> title;
    engine::Ref<ZUIWinSave> save;
    engine::Ref<ZUIWinSettings> settings;
    engine::Ref<ZUIWinSettingsSound> sound;
    engine::Ref<ZUIWinEnding> ending;
    engine::Ref<ZUIWinMap> map;

    engine::Ref<ZUIWinPhone> phone;
    engine::Ref<ZUIWinDialogueMain> dmain;
    engine::Ref<ZUIWinDialogueTips> tips;
    engine::Ref<ZUIWinEndTalk> endTalk;
    engine::Ref<ZUIWinMain> main;
    engine::Ref<ZUIWinIdentification> identification;
    engine::Ref<ZUIWinMagicBook> magicBook;
    engine::Ref<ZUIWinRecord> record;
    engine::Ref<ZUIWinTarot> tarot;
    engine::Ref<ZUIWinMake> make;

private:
    std::size_t soundsSeen_ = 0;
};

}  // namespace menu_test
