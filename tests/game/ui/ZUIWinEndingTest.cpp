/*
 * Runs the ending window on stepped game time and checks its caption, its picture and the windows
 * that come before and after it. The fixture first clears away the intro and the title. A test
 * then sets a block path, shows the window and lets time pass until one of two following windows,
 * dmain or endTalk, is shown. Pictures arrive separately, as EndCG events, whether the window is
 * shown or hidden. Tests that loop must hide the windows and let the title return before the next
 * round.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "moxly/managers/ZMgrEvent.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class EndingTest : public MenuFixture {
protected:
    EndingTest() {
        EndIntro();
        Hide(title);
    }
    engine::Ref<engine::Image> Picture() { return ChildComponent<engine::Image>(*ending, "ImgBG"); }
    engine::Ref<engine::Text> Caption() { return ChildComponent<engine::Text>(*ending, "TxtEnd"); }
    static void SendEndCG(const std::string& name) { moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::EndCG{name}); }
    // The resource path of the picture shown, empty for none.
    std::string Shows() {
        auto sprite = Picture()->GetSprite();
        return sprite ? sprite->ResourcePath() : std::string();
    }
    // Shows the ending and runs until its opening animation is over.
    void Play(const std::string& path) {
        // The path is set before the show because it decides which window follows.
        dialogue->BlockPathToOpen = path;
        ui->WinShow<ZUIWinEnding>(ending);
        // Either counter ends the wait, so both must be 0 on entry; a count left from an earlier
        // opening would end it too soon.
        RunUntil([&] { return dmain->shows + endTalk->shows > 0; }, 600);
    }
};

TEST_F(EndingTest, TheCaptionCarriesTheEndingNumberAndAppearsLast) {
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        data->Temp.EndIndex = index;
        dialogue->BlockPathToOpen = "End/10001";
        ui->WinShow<ZUIWinEnding>(ending);
        EXPECT_EQ(Caption()->GetText(), "-  END." + std::to_string(index) + "  -");
        EXPECT_FLOAT_EQ(Caption()->GetAlpha(), 0);
        EXPECT_EQ(Picture()->GetColor(), engine::Color::Black());
        EXPECT_FALSE(Child(*ending, "RTransBubble")->ActiveSelf());
        // The show fade (0.3 s), the line (0.9 s), a pause (0.5 s), bars and picture (0.6 s).
        RunFor(2.3 - 0.02);
        EXPECT_FLOAT_EQ(Caption()->GetAlpha(), 0);
        EXPECT_TRUE(ui->IsBlocked());
        EXPECT_EQ(Child(*ending, "RTransLine")->AnchoredPosition().y, 0);
        EXPECT_EQ(Child(*ending, "RTransTop")->AnchoredPosition().x, 0);
        EXPECT_EQ(Child(*ending, "RTransBottom")->AnchoredPosition().x, 0);
        // The checks bracket the caption's start: 0.3 + 0.9 + 0.5 + 0.6 = 2.3 s, looked at after
        // 2.28 s and again after 2.32 s.
        RunFor(0.04);
        EXPECT_GT(Caption()->GetAlpha(), 0);
        RunFor(0.6);
        EXPECT_FLOAT_EQ(Caption()->GetAlpha(), 1);
        EXPECT_EQ(Picture()->GetColor(), engine::Color::White());
        // openedAt is not cleared between the rounds, so its size equals the index: 1, then 2.
        EXPECT_EQ(dmain->openedAt.size(), static_cast<std::size_t>(index));
        Hide(dmain);
        Hide(ending);
        // Long enough for the title to come back by itself, so that hiding it leaves a clean start
        // for the next round.
        RunFor(1.5);
        Hide(title);
    }
}

TEST_F(EndingTest, TheBlockPathChoosesTheWindowThatTellsTheEnding) {
    struct Case {
        const char* path;
        engine::Ref<StandInWin> follows;
    };
    const Case cases[] = {{"End/10006", endTalk}, {"End/10001", dmain}, {"End/10011", dmain}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dmain->openedAt.clear();
        endTalk->openedAt.clear();
        Play(c.path);
        EXPECT_EQ(c.follows->openedAt, Strings{c.path});
        // The sum shows that the other window was not opened as well.
        EXPECT_EQ(dmain->openedAt.size() + endTalk->openedAt.size(), 1u);
        Hide(c.follows);
        Hide(ending);
        RunFor(1.5);
        Hide(title);
        dmain->shows = endTalk->shows = 0;
    }
}

TEST_F(EndingTest, APictureSentWhileHiddenIsInPlaceAtOnceAndLightensDuringTheOpening) {
    SendEndCG("CG1-1");
    EXPECT_EQ(Shows(), "EndCG/CG1-1");
    EXPECT_FALSE(ui->IsBlocked());
    ui->WinShow<ZUIWinEnding>(ending);
    EXPECT_EQ(Picture()->GetColor(), engine::Color::Black());
    // The picture starts to lighten at 1.7 s and needs 0.6 s, so 2.0 s is halfway.
    RunFor(0.3 + 0.9 + 0.5 + 0.3);
    auto mid = Picture()->GetColor();
    EXPECT_GT(mid.r, 0);
    EXPECT_LT(mid.r, 1);
    RunFor(0.35);
    EXPECT_EQ(Picture()->GetColor(), engine::Color::White());
    EXPECT_EQ(Shows(), "EndCG/CG1-1");
}

TEST_F(EndingTest, APictureSentWhileShownFadesThroughBlackUnderTheBlock) {
    SendEndCG("CG1-1");
    Play("End/10001");
    // The opening's own block must be gone, or the block seen after the next event would prove
    // nothing.
    Settle();
    ASSERT_FALSE(ui->IsBlocked());
    SendEndCG("CG2-1");
    EXPECT_TRUE(ui->IsBlocked());
    EXPECT_EQ(Shows(), "EndCG/CG1-1") << "swapped only once black";
    RunFor(0.3 - 0.02);
    EXPECT_EQ(Shows(), "EndCG/CG1-1");
    RunFor(0.04);
    EXPECT_EQ(Shows(), "EndCG/CG2-1");
    EXPECT_TRUE(ui->IsBlocked());
    // 0.28 + 0.04 + 0.3 = 0.62 s, just past the two fades of 0.3 s.
    RunFor(0.3);
    EXPECT_EQ(Picture()->GetColor(), engine::Color::White());
    EXPECT_FALSE(ui->IsBlocked());
}

TEST_F(EndingTest, AMissingPictureLeavesNoneAndTheFadesStillRun) {
    Play("End/10001");
    Settle();
    SendEndCG("NoSuchPicture");
    EXPECT_TRUE(ui->IsBlocked());
    RunFor(0.65);
    EXPECT_EQ(Shows(), "");
    EXPECT_EQ(Picture()->GetColor(), engine::Color::White());
    EXPECT_FALSE(ui->IsBlocked());
    // A name that leads out of the EndCG folder ends the same way as a missing one.
    SendEndCG("../Configs/tbchara");
    RunFor(0.65);
    EXPECT_EQ(Shows(), "");
    EXPECT_FALSE(ui->IsBlocked());
}

TEST_F(EndingTest, TheTitleFollowsOneSecondAfterTheEndingHides) {
    Play("End/10001");
    Hide(dmain);
    TakeSounds();
    ui->WinHide<ZUIWinEnding>(ending);
    // 0.3 s of fade-out plus the 1 s wait make 1.3 s; the checks fall at 1.27 s and 1.32 s.
    RunFor(1.3 - 0.03);
    EXPECT_FALSE(Shown(title));
    RunFor(0.05);
    EXPECT_TRUE(Shown(title));
    EXPECT_EQ(ui->WinList().front(), engine::Ref<moxly::ZUIWin>(title));
}

}  // namespace
}  // namespace game_test
