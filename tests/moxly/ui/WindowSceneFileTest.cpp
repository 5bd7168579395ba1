#include <gtest/gtest.h>

#include <string>

#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWinMsgBox.h"
#include "WindowTestScene.h"

using engine::Ref;
using moxly::ZMgrUI;

namespace {

struct FileScene {
    engine::Scene scene;
    FileScene() {
        engine::Screen::SetSize(1920, 1080);
        engine::SceneFile::Load(scene, std::string(FS_TEST_DATA) + "/windows/TwoWindows.scene.json");
    }
    Ref<engine::Node> Node(const char* path) {
        auto n = scene.Find(path);
        if (!n) throw std::runtime_error(std::string("no node ") + path);
        return n;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0 / 60);
    }
    // A click at the centre of a node through the real input routing.
    void Click(const char* path) {
        engine::Input::Current().Click(engine::RectTransformUtility::ScreenCenterOf(*Node(path)));
        Frames(1);
    }
};

}  // namespace

// The whole path headless from a scene file: registration at load, the first window's fade
// under the overlay, clicks blocked while it is shown, a second window over the first, a
// message box over both, and the focus coming back when it is confirmed.
TEST(WindowSceneFileTest, TwoWindowsAnOverlayAndAMessageBox) {
    FileScene s;
    auto ui = ZMgrUI::Ins;
    ASSERT_TRUE(ui);
    ASSERT_EQ(ui->WinList().size(), 3u);
    auto a = s.Node("Canvas/WinA")->GetComponent<WinA>();
    auto b = s.Node("Canvas/WinB")->GetComponent<WinB>();
    auto box = s.Node("Canvas/MsgBox")->GetComponent<moxly::ZUIWinMsgBox>();
    EXPECT_TRUE(a->GetNode().ActiveSelf()) << "FirstShow is shown at registration";
    EXPECT_TRUE(s.Node("Canvas/Block")->ActiveSelf());

    int opens = 0;
    s.Node("Canvas/WinA/BtnOpen")->GetComponent<engine::Button>()->onClick.AddListener([&] {
        ++opens;
        ZMgrUI::Ins->WinShow<WinB>();
    });
    s.Click("Canvas/WinA/BtnOpen");
    EXPECT_EQ(opens, 0) << "the overlay catches the click while the window fades in";
    s.Frames(30);
    EXPECT_EQ(ui->BlockDepth(), 0);
    EXPECT_FALSE(s.Node("Canvas/Block")->ActiveSelf());
    EXPECT_EQ(a->showOvers, 1);

    s.Click("Canvas/WinA/BtnOpen");
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(b->GetNode().ActiveSelf());
    EXPECT_FALSE(a->CGroup->interactable);
    s.Frames(40);
    EXPECT_EQ(b->showOvers, 1);

    ui->MsgShow("error: <i>save</i> unreadable");
    s.Frames(30);
    EXPECT_EQ(box->TextMsg->GetText(), "error: <i>save</i> unreadable");
    EXPECT_FALSE(s.Node("Canvas/MsgBox/BtnCancel")->ActiveSelf());
    EXPECT_FALSE(b->CGroup->interactable);
    s.Click("Canvas/WinA/BtnOpen");
    EXPECT_EQ(opens, 1) << "the windows below the box take no input";

    int restores = b->restores;
    s.Click("Canvas/MsgBox/BtnConfirm");
    EXPECT_FALSE(ui->MsgData());
    EXPECT_TRUE(b->CGroup->interactable);
    EXPECT_EQ(b->restores, restores + 1);
    s.Frames(30);
    EXPECT_FALSE(box->GetNode().ActiveSelf());
    EXPECT_EQ(ui->BlockDepth(), 0);
    EXPECT_FALSE(s.Node("Canvas/Block")->ActiveSelf());
}
