/*
 * Puts up message boxes through the window manager's MsgShow, lets the fades finish with Settle,
 * and then fires a button's click event to answer them. The box lies over a shown WinA, so the
 * tests can also watch input and focus leave that window and come back. An answer works in two
 * stages: the request data and the focus change during the click itself, while the box's node goes
 * inactive later, when the fade has ended. For that reason checks on the box being hidden come
 * after another Settle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWinMsgBox.h"
#include "support/LogCapture.h"
#include "WindowTestScene.h"

using engine::Ref;
using moxly::ZMgrUI;
using moxly::ZUIWinMsgBox;

namespace {

// The members read skeleton and box, which works because the base scene is built first and box is
// declared before the two captions.
struct BoxScene : WindowScene {
    Ref<ZUIWinMsgBox> box = skeleton.MsgBox;
    Ref<engine::Text> confirmCaption = Caption(box->BtnConfirm);
    Ref<engine::Text> cancelCaption = Caption(box->BtnCancel);

    BoxScene() : WindowScene(true) {
        ui->InitWin({a, b, box});
        ui->WinShow<WinA>();
        Settle();
    }

    static Ref<engine::Text> Caption(const Ref<engine::Button>& button) {
        return button->GetNode().Find("Label")->GetComponent<engine::Text>();
    }

    // Fires the event directly, without pointer routing, so an open overlay cannot swallow the
    // click.
    void Click(const Ref<engine::Button>& b) { b->onClick.Invoke(); }
};

}  // namespace

TEST(MsgBoxTest, ATextAloneShowsOnlyTheConfirmButtonWithItsCaption) {
    BoxScene s;
    s.ui->MsgShow("载入对话块失败:file <b>broken</b>");
    s.Settle();
    EXPECT_TRUE(s.box->GetNode().ActiveSelf());
    EXPECT_EQ(s.box->TextMsg->GetText(), "载入对话块失败:file <b>broken</b>");
    EXPECT_FALSE(s.box->TextMsg->RichText()) << "the report is shown as written";
    EXPECT_FALSE(s.box->BtnCancel->GetNode().ActiveSelf());
    EXPECT_EQ(s.confirmCaption->GetText(), "OK");
    EXPECT_FALSE(s.a->CGroup->interactable) << "the window below loses input while the box is shown";
    // Taken as a baseline because the check below is on the one restore this click causes.
    int restores = s.a->restores;
    s.Click(s.box->BtnConfirm);
    EXPECT_FALSE(s.ui->MsgData());
    EXPECT_TRUE(s.a->CGroup->interactable);
    EXPECT_EQ(s.a->restores, restores + 1);
    s.Settle();
    EXPECT_FALSE(s.box->GetNode().ActiveSelf());
    EXPECT_EQ(s.ui->BlockDepth(), 0);
}

TEST(MsgBoxTest, CaptionsStayUntilAnotherRequestSetsThem) {
    BoxScene s;
    int confirmed = 0;
    s.ui->MsgShow("first", [&] { ++confirmed; }, false, "是", "否");
    s.Settle();
    EXPECT_TRUE(s.box->BtnCancel->GetNode().ActiveSelf());
    EXPECT_EQ(s.confirmCaption->GetText(), "是");
    EXPECT_EQ(s.cancelCaption->GetText(), "否");
    s.Click(s.box->BtnCancel);
    EXPECT_EQ(confirmed, 0) << "cancel runs no action";
    EXPECT_FALSE(s.ui->MsgData());
    s.Settle();

    // No captions are passed here, so both labels keep what the first request gave them.
    s.ui->MsgShow("second", [&] { ++confirmed; }, false);
    s.Settle();
    EXPECT_EQ(s.confirmCaption->GetText(), "是");
    EXPECT_EQ(s.cancelCaption->GetText(), "否");
    s.Click(s.box->BtnConfirm);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(s.ui->MsgData());
}

TEST(MsgBoxTest, ASecondRequestWhileShownIsShownToo) {
    BoxScene s;
    s.ui->MsgShow("error: first");
    s.Settle();
    // The action is null and the cancel button still appears, so it is the false flag that brings
    // it up and not the presence of an action.
    s.ui->MsgShow("error: second", nullptr, false);
    s.Settle();
    EXPECT_EQ(s.box->TextMsg->GetText(), "error: second");
    EXPECT_TRUE(s.box->BtnCancel->GetNode().ActiveSelf());
    EXPECT_EQ(s.ui->BlockDepth(), 0);
    s.Click(s.box->BtnConfirm);
    s.Settle();
    EXPECT_FALSE(s.box->GetNode().ActiveSelf());
}

TEST(MsgBoxTest, InitKeepsStoredListenersAndReplacesRunTimeOnes) {
    BoxScene s;
    int stored = 0, runtime = 0;
    s.box->BtnConfirm->onClick.AddPersistentListener([&] { ++stored; });
    s.box->BtnConfirm->onClick.AddListener([&] { ++runtime; });
    // Running Init again drops the run-time listener added above and wires its own, which leaves a
    // count of one. The persistent listener survives.
    s.box->Init();
    s.ui->MsgShow("x");
    s.Settle();
    s.Click(s.box->BtnConfirm);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(s.box->BtnConfirm->onClick.RuntimeListenerCount(), 1u);
}

TEST(MsgBoxTest, AFailingFocusHandBackStillHidesTheBox) {
    BoxScene s;
    s.ui->MsgShow("error: x");
    s.Settle();
    // From here WinA's OnRestoreFocus throws. The exception has to end as a logged error inside
    // the click, or the box would stay up over the screen.
    s.a->throwOnRestore = true;
    testing_support::LogCapture log;
    s.Click(s.box->BtnConfirm);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "focus failed"));
    EXPECT_FALSE(s.ui->MsgData()) << "the confirm action went on";
    s.Settle();
    EXPECT_FALSE(s.box->GetNode().ActiveSelf()) << "the box no longer covers the screen";
    EXPECT_TRUE(s.a->CGroup->interactable);
    EXPECT_EQ(s.ui->BlockDepth(), 0);
}
