#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/ZEventHandler.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWin.h"
#include "moxly/ui/ZUIWinMsgBox.h"

// The window that the start-up shows first.
class WinFirst : public moxly::ZUIWin {
public:
    void Init() override {}
};

// Stands where the game manager will: shows WinFirst when FirstEnter comes, counting it.
class FirstEnterShows : public engine::Component {
public:
    engine::Ref<moxly::ZUIWin> WinFirst;
    int firstEnters = 0;

    void Fields(engine::FieldVisitor& v) override { v.Field("WinFirst", WinFirst); }

protected:
    void OnCreated() override {
        moxly::ZMgrEvent::Instance().Regist<game::ZEStruct::FirstEnter>(
            moxly::ZEventHandler::Of(this, &FirstEnterShows::OnFirstEnter));
    }

private:
    void OnFirstEnter() {
        ++firstEnters;
        moxly::ZMgrUI::Instance().WinShow<moxly::ZUIWin>(WinFirst);
    }
};

// The framework managers, ZMgrData, the first window and the message box, from the test scene
// file. The resource root and the data folder are whatever the test has set.
struct DataScene {
    engine::Scene scene;

    DataScene() { engine::SceneFile::Load(scene, std::string(FS_TEST_DATA) + "/game/DataStartup.scene.json"); }

    engine::Ref<game::ZMgrData> Data() const { return game::ZMgrData::Ins; }
    engine::Ref<FirstEnterShows> Game() { return scene.Find("Game")->GetComponent<FirstEnterShows>(); }
    engine::Ref<engine::Node> First() { return scene.Find("Canvas/WinFirst"); }
    engine::Ref<engine::Node> Box() { return scene.Find("Canvas/MsgBox"); }
    std::string BoxText() { return scene.Find("Canvas/MsgBox/Text")->GetComponent<engine::Text>()->GetText(); }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    // Lets every running fade end.
    void Settle() { Frames(30, 0.05); }
};
