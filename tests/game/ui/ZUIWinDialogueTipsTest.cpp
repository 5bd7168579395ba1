#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/data/ZEStruct.h"
#include "game/ui/ZUIWinDialogueTips.h"
#include "moxly/managers/ZMgrEvent.h"

namespace game_test {

namespace {

using game::ZEStruct;

class TipsTest : public WindowFixture {
protected:
    TipsTest() : WindowFixture({"ZUIWinDialogueTips"}) { tips = Win<game::ZUIWinDialogueTips>("ZUIWinDialogueTips"); }

    void ShowTip(const std::string& path) { moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DTipsShow{path}); }
    void HideTip(const std::string& path) { moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DTipsHide{path}); }
    // Game time in steps of 1/60 s.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    bool Shown() const { return tips->GetNode().ActiveSelf(); }
    std::string Text() {
        return scene.Find("Canvas/ZUIWinDialogueTips/Con/Text/Content")->GetComponent<engine::Text>()->GetText();
    }
    std::string Where() { return tips->DData->DFile.value_or("") + "/" + std::to_string(tips->DData->DID) + ":" + std::to_string(tips->DData->DIndex); }
    // Opens the tip and lets its first line (of a few characters) appear: 0.3 s fade-in, then
    // the reveal and the characters' fades.
    void Opened(const std::string& path) {
        ShowTip(path);
        Seconds(1);
    }

    engine::Ref<game::ZUIWinDialogueTips> tips;
};

TEST_F(TipsTest, AdvancesOneSecondAfterEachLineButTheLast) {
    Opened("Tip/1");  // "一" has appeared at 0.65 s
    EXPECT_EQ(Text(), "一");
    Seconds(0.5);
    EXPECT_EQ(Text(), "一");
    Seconds(0.3);
    EXPECT_EQ(Text(), "二");
    Seconds(1.5);
    EXPECT_EQ(Text(), "三");
    Seconds(5);
    EXPECT_EQ(Text(), "三");
    EXPECT_TRUE(Shown());
}

TEST_F(TipsTest, HideMatchesTheShownBlockOrAnyWhenBlank) {
    struct Case {
        const char* what;
        std::string hide;
        bool stays;
    };
    const std::vector<Case> cases{
        {"another block", "Tip/1", true},
        {"another file", "Start/2", true},
        {"the shown block", "Tip/2", false},
        {"no path: whatever is shown", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Opened("Tip/2");
        HideTip(c.hide);
        Settle();
        EXPECT_EQ(Shown(), c.stays);
        HideTip("");
        Settle();
    }
}

TEST_F(TipsTest, HideBeforeAnyTipDoesNothing) {
    HideTip("");
    HideTip("Tip/1");
    Settle();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(TipsTest, ShowWhileIdleOnTheLastLineJumpsAtOnce) {
    Opened("Tip/2");
    ShowTip("Tip/3");
    EXPECT_EQ(Where(), "Tip/3:0");
    EXPECT_EQ(CountSound("robot"), 2);  // every show plays it, a redirect too
}

TEST_F(TipsTest, ShowWhileTheTextFadesInWaitsForTheLineAndOneSecond) {
    Opened("Tip/2");
    ShowTip("Tip/5");
    Seconds(0.1);
    ASSERT_EQ(Where(), "Tip/5:0");
    // Still fading in: the redirect waits, and then goes on past this block's lines.
    ShowTip("Tip/2");
    Seconds(2.2);  // the long line reveals
    EXPECT_EQ(Where(), "Tip/5:0");
    Seconds(1.2);
    EXPECT_EQ(Where(), "Tip/2:0");
    // The flag is spent: the single line stays.
    Seconds(3);
    EXPECT_EQ(Where(), "Tip/2:0");
    EXPECT_TRUE(Shown());
}

TEST_F(TipsTest, ARedirectThatOnlyFinishesTheLineStaysPending) {
    Opened("Tip/4");  // held by its delay after one character
    ShowTip("Tip/2");
    Seconds(2);
    // The delay was completed; the line ended; the jump waits for a further event.
    EXPECT_EQ(Where(), "Tip/4:0");
    EXPECT_EQ(Text(), "hold here");
    ShowTip("Tip/3");
    EXPECT_EQ(Where(), "Tip/3:0");
}

TEST_F(TipsTest, AScheduledAdvanceAdvancesTheRedirectedTip) {
    Opened("Tip/1");
    ShowTip("Tip/3");
    EXPECT_EQ(Where(), "Tip/3:0");
    Seconds(0.8);  // one second after "一" appeared
    EXPECT_EQ(Where(), "Tip/3:1");
}

TEST_F(TipsTest, AnAdvanceScheduledBeforeAHideDoesNotAdvanceALaterShowing) {
    ui->TweenDuration = 0.1f;  // quick fades: the later showing's line appears before the old advance
    ShowTip("Tip/1");
    Seconds(0.3);  // "一" appeared at 0.27 s: its advance is due at 1.27 s
    HideTip("");
    Seconds(0.1);
    ASSERT_FALSE(Shown());
    ShowTip("Tip/1");  // its first line appears at 0.67 s
    Seconds(1);
    EXPECT_EQ(Where(), "Tip/1:0");
    Seconds(0.5);
    EXPECT_EQ(Where(), "Tip/1:1");
}

TEST_F(TipsTest, ARedirectFlagOfAnEarlierShowingIsCleared) {
    Opened("Tip/2");
    ShowTip("Tip/5");
    Seconds(0.1);
    ShowTip("Tip/3");  // waits for the long line
    HideTip("");
    Seconds(0.5);
    ASSERT_FALSE(Shown());
    Opened("Tip/2");
    Seconds(3);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Where(), "Tip/2:0");
}

}  // namespace

}  // namespace game_test
