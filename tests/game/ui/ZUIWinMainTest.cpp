/*
 * Plays scripted talks in the main window and checks what the player would see: bubbles, links,
 * hearts, the clue alert, the visitor panel and the product hand-over. A test opens a path of
 * file, block and line index, lets the line finish, and then drives the window through events such
 * as TalkNext or through simulated mouse and touch input. Links in the newest bubble are kept in
 * ctrl->LinkDict and hold the talk until one is chosen, so most steps depend on whether the reveal
 * is over. Timing is counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "game/TMPLinkHighlight.h"
#include "game/data/ZEStruct.h"
#include "game/ui/ZUIWinMain.h"
#include "moxly/ZEventHandler.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrRes.h"

namespace game_test {

namespace {

using game::ZEStruct;

class MainTest : public WindowFixture {
protected:
    // The MakeIsOver handler answers true for every test here; the hand-over tests need this,
    // since "pensure" must find the product made.
    MainTest() : WindowFixture({"ZUIWinMain"}) {
        main = Win<game::ZUIWinMain>("ZUIWinMain");
        // The bench: it holds the finished product.
        moxly::ZMgrEvent::Instance().Regist<ZEStruct::MakeIsOver>(moxly::ZEventHandler::From([] { return true; }));
    }

    // On return the line is fully revealed and its links react; tests that need the reveal still
    // running call Open themselves.
    void OpenAt(const std::string& path) {
        Open(main, path);
        FinishLine();
    }
    // Lets the current line reveal and every fade end.
    void FinishLine() { Frames(150); }
    // While links are pending the event adds no bubble, so callers compare the bubble count
    // instead of assuming a step.
    void TalkNext() {
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::TalkNext{});
        FinishLine();
    }
    engine::Node& Content() { return *main->Content(); }
    // Needs at least one bubble. The result changes as soon as a new line arrives, so tests that
    // go on using an older bubble keep its text first.
    engine::Ref<engine::Text> LastText() {
        return Content().Children().back()->Find("Text/Content")->GetComponent<engine::Text>();
    }
    engine::Ref<engine::Text> TextAt(int bubble) {
        return Content().Child(bubble)->Find("Text/Content")->GetComponent<engine::Text>();
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; on failure the
    // test goes on with p as it was constructed.
    engine::Vec2 LinkPoint(const engine::Ref<engine::Text>& text, int link) {
        engine::Vec2 p;
        EXPECT_TRUE(text->LinkScreenPoint(link, p));
        return p;
    }
    // A mouse movement that ends on p (the first position of a pointer is no movement).
    void MoveOnto(engine::Vec2 p) {
        input.PointerMove({p.x + 40, p.y - 400});
        input.PointerMove(p);
    }
    // The link argument is the position in the text, counted from 0, not the id in the tag:
    // "<link=1>" as the sole link of a text is link 0. One vertex of its first character stands
    // for the whole link.
    engine::Color32 LinkColour(const engine::Ref<engine::Text>& text, int link) {
        const auto& info = text->GetTextInfo();
        int ci = info.linkInfo.at(static_cast<std::size_t>(link)).linkTextfirstCharacterIndex;
        return info.characterInfo.at(static_cast<std::size_t>(ci)).vertexColors[0];
    }
    // Takes the image on the entry's first child, the part that is recoloured and faded, not the
    // list entry itself.
    engine::Ref<engine::Image> Heart(int i) {
        return scene.Find("Canvas/ZUIWinMain/RTransHpBar/List")->Child(i)->Child(0)->GetComponent<engine::Image>();
    }
    std::string Progress() {
        return scene.Find("Canvas/ZUIWinMain/RTransTalk/Progress")->GetComponent<engine::Text>()->GetText();
    }

    engine::Ref<game::ZUIWinMain> main;
};

// The colour of a link under the pointer and of one that has been chosen.
constexpr engine::Color32 Red{255, 0, 0, 255};

TEST_F(MainTest, BubbleTemplateFollowsTheFrameType) {
    struct Case {
        const char* frame;
        const char* text;
        const char* bubble;
    };
    // Case i belongs to line i of Talk/1, so the order here must follow the script. The last three
    // show that "big", an empty and an unknown frame type all fall back to the right-hand bubble.
    const std::vector<Case> cases{
        {"small", "A", "DSmall"},       {"left", "B", "DBubbleLeft"}, {"right", "C", "DBubbleRight"},
        {"big", "D", "DBubbleRight"},   {"", "E", "DBubbleRight"},    {"other", "F", "DBubbleRight"},
    };
    OpenAt("Talk/1/0");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].frame);
        // OpenAt has already brought the first line.
        if (i > 0) TalkNext();
        ASSERT_EQ(Content().ChildCount(), static_cast<int>(i + 1));
        auto bubble = Content().Child(static_cast<int>(i));
        EXPECT_EQ(bubble->Name(), std::string(cases[i].bubble) + "(Clone)");
        EXPECT_TRUE(bubble->ActiveSelf());
        EXPECT_EQ(TextAt(static_cast<int>(i))->GetText(), cases[i].text);
        EXPECT_EQ(bubble->Find("Text")->LocalScale().x, 1.0f);
        EXPECT_TRUE(bubble->Find("Text/Content")->GetComponent<game::TMPLinkHighlight>());
    }
    // The speaker shows only on the line with a name.
    EXPECT_TRUE(Content().Child(1)->Find("Text/Speaker")->ActiveSelf());
    EXPECT_FALSE(Content().Child(2)->Find("Text/Speaker")->ActiveSelf());
    EXPECT_EQ(CountSound("talk"), 6);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(MainTest, OpensAtTheLineIndexOfItsPathAndStartsEmpty) {
    // The third part counts from 0, so 3 is the fourth line, "D". The lines before it get no
    // bubble.
    OpenAt("Talk/1/3");
    EXPECT_EQ(BubbleTexts(Content()), std::vector<std::string>{"D"});
    // Switching the node off and opening again must drop the old bubble: afterwards "F" stands
    // alone, without "D".
    main->GetNode().SetActive(false);
    Open(main, "Talk/1/5");
    FinishLine();
    EXPECT_EQ(BubbleTexts(Content()), std::vector<std::string>{"F"});
    EXPECT_EQ(scene.Find("Canvas/ZUIWinMain/CharaInfo/Name")->GetComponent<engine::Text>()->GetText(), "- 林莉 -");
    // Before any "keyword" the progress reads 0 of 0.
    EXPECT_EQ(Progress(), "0/0 关键词");
}

TEST_F(MainTest, TwoPartPathLooksForTheLineWithTheBlockIdAndCloses) {
    // With no third part, 9 is taken as a line's ID as well; no line has it, so the window closes
    // without a bubble. "Talk/9/0" would open the same block at its first line.
    Open(main, "Talk/9");
    FinishLine();
    EXPECT_FALSE(main->GetNode().ActiveSelf());
    EXPECT_EQ(Content().ChildCount(), 0);
}

TEST_F(MainTest, NullLineGetsAnEmptyBubbleAndBlankLineNone) {
    OpenAt("Talk/2/0");
    TalkNext();  // "null" and blank run their commands and pass by themselves
    EXPECT_EQ(BubbleTexts(Content()), (std::vector<std::string>{"first", "", "last"}));
    // Three bubbles but two sounds: the empty one is silent.
    EXPECT_EQ(CountSound("talk"), 2);
    // This count comes from a command on a line that passed by itself, which shows that such lines
    // are still carried out.
    EXPECT_EQ(data->Temp.KeywordCount.y, 4);
}

TEST_F(MainTest, HeartsFollowHPWithTheirColours) {
    OpenAt("Talk/1/0");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Heart(i)->GetColor(), engine::Color(1, 1, 1, 1)) << i;

    // Heart i is full while i < HP, so going from 6 to 5 empties heart 5 alone.
    data->Persist->HP = 5;
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MainHPRefresh{});
    // The emptied heart turns opaque red and fades out; the others are skipped.
    EXPECT_EQ(Heart(5)->GetColor(), engine::Color(1, 0, 0, 1));
    // Hearts that already have their final colour get no new fade.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(engine::Tweens::IsTweening(Heart(i).Get())) << i;
    Frames(9);  // 0.15 s, half the fade
    float mid = Heart(5)->GetColor().a;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);

    struct Case {
        const char* what;
        int hp;
        engine::Color start;
        float end;
    };
    // A heart killed mid-fade is not at its final colour: it fades again from the start colour.
    const std::vector<Case> cases{
        {"the same HP again", 5, {1, 0, 0, 1}, 0},
        {"filled again", 6, {1, 1, 1, 0}, 1},
    };
    // Each round leaves the fade halfway, which is what the next round needs: it must meet a heart
    // that is not at its final colour. A longer wait at the end of a round would make the next
    // case pointless.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->Persist->HP = c.hp;
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MainHPRefresh{});
        EXPECT_EQ(Heart(5)->GetColor(), c.start);
        Frames(9);
        EXPECT_GT(Heart(5)->GetColor().a, 0.0f);
        EXPECT_LT(Heart(5)->GetColor().a, 1.0f);
    }
    // The last fade has had 9 of its 18 frames, so 30 more end it with room to spare.
    Frames(30);
    EXPECT_EQ(Heart(5)->GetColor(), engine::Color(1, 1, 1, 1));
}

TEST_F(MainTest, ClueAlertShowsWhileUnseenCluesExist) {
    data->Persist->ClueSetNew.Add("c1");
    OpenAt("Talk/1/0");
    auto alert = scene.Find("Canvas/ZUIWinMain/CharaInfo/Alert");
    EXPECT_TRUE(alert->ActiveSelf());
    data->Persist->ClueSetNew = {};
    // The event makes the window look at the set again; the alert then goes because the set is
    // empty.
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MainClueRefresh{});
    EXPECT_FALSE(alert->ActiveSelf());
}

TEST_F(MainTest, LinksAreChosenByMoveAndClickAndByTouch) {
    // The ways differ in when the pointer reaches the link, during the reveal or after it, and in
    // whether it is a mouse or a touch. A touch needs no movement before it, while a mouse click
    // counts only on a link that a movement has highlighted.
    enum class How { MoveThenClick, FirstTouch, SecondTapAtTheSameSpot, ClickWithoutMove };
    struct Case {
        const char* what;
        How how;
        int link;
        const char* chosen;  // the next bubble's text, or null when nothing is chosen
    };
    const std::vector<Case> cases{
        {"move onto a link, then click", How::MoveThenClick, 0, "戒指的事"},
        {"the very first touch of the run", How::FirstTouch, 1, "花店的事"},
        {"a tap during the reveal, then one at the same spot", How::SecondTapAtTheSameSpot, 0, "戒指的事"},
        {"a mouse click without movement", How::ClickWithoutMove, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs a keyword count of 0, no pending links and no known pointer position;
        // otherwise the "very first touch" would not be one, and the count of 1 below would grow
        // from round to round.
        NewVisit();
        ctrl->ResetLinks();
        input.PointerLost();
        main->GetNode().SetActive(false);
        Open(main, "Talk/3/0");
        // The bubble has grown; its characters are still being revealed.
        Frames(21);
        auto text = LastText();
        // Guards the cases that act during the reveal: had the text finished within these 21
        // frames (0.35 s), they would prove nothing.
        ASSERT_LT(main->DData->DContentIndex, main->DData->DContentRealLen);
        engine::Vec2 p = LinkPoint(text, c.link);
        switch (c.how) {
            case How::MoveThenClick:
                FinishLine();
                MoveOnto(p);
                // The highlight is there after the next frame, and the click depends on it.
                Frames(1);
                EXPECT_EQ(LinkColour(text, c.link), Red);
                input.Click(p);
                break;
            case How::FirstTouch:
                FinishLine();
                input.Tap(p);
                break;
            case How::SecondTapAtTheSameSpot:
                input.Tap(p);  // still revealing: nothing happens
                Frames(1);
                EXPECT_EQ(ctrl->LinkDict.size(), 2u);
                FinishLine();
                // The position is the same as for the first tap, so the choice must not depend on
                // the pointer having moved.
                input.Tap(p);
                break;
            case How::ClickWithoutMove:
                // The pointer arrives too early and then rests, so the link is never highlighted
                // and the click below finds nothing to choose.
                MoveOnto(p);  // still revealing: no highlight
                Frames(1);
                FinishLine();
                EXPECT_NE(LinkColour(text, c.link), Red);
                input.Click(p);
                break;
        }
        FinishLine();
        if (c.chosen) {
            EXPECT_EQ(BubbleTexts(Content()).back(), c.chosen);
            EXPECT_EQ(data->Temp.KeywordCount.x, 1);
            // The progress reads found/total: one keyword chosen, while no "keyword" command has
            // set a total.
            EXPECT_EQ(Progress(), "1/0 关键词");
            EXPECT_TRUE(ctrl->LinkDict.empty());
            EXPECT_FALSE(ctrl->TxtLastLink);
            // The chosen link stays red in the log.
            EXPECT_EQ(LinkColour(text, c.link), Red);
        } else {
            EXPECT_EQ(Content().ChildCount(), 1);
            // Both links are still waiting, so nothing was half chosen.
            EXPECT_EQ(ctrl->LinkDict.size(), 2u);
            // Pending links hold the talk.
            TalkNext();
            EXPECT_EQ(Content().ChildCount(), 1);
        }
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(MainTest, MovingBetweenLinksRecoloursAndLeavingRestores) {
    OpenAt("Talk/3/0");
    auto text = LastText();
    // Read before the pointer arrives, to have the colour that must come back later.
    engine::Color32 own = LinkColour(text, 0);
    auto link = text->GetNode().GetComponent<game::TMPLinkHighlight>();
    MoveOnto(LinkPoint(text, 0));
    Frames(1);
    EXPECT_EQ(link->LinkIndex(), 0);
    input.PointerMove(LinkPoint(text, 1));
    Frames(1);
    // Going straight from one link to the other must restore the first in the same frame that
    // colours the second.
    EXPECT_EQ(LinkColour(text, 0), own);
    EXPECT_EQ(LinkColour(text, 1), Red);
    input.PointerLost();
    Frames(1);
    // -1 means that no link is under the pointer.
    EXPECT_EQ(link->LinkIndex(), -1);
    EXPECT_EQ(LinkColour(text, 1), own);
}

TEST_F(MainTest, OlderBubblesAreInert) {
    OpenAt("Talk/6/0");
    // Kept now, because after the choice LastText() returns the newer bubble.
    auto older = LastText();
    engine::Vec2 p = LinkPoint(older, 0);
    MoveOnto(p);
    input.Click(p);
    FinishLine();
    ASSERT_EQ(BubbleTexts(Content()), (std::vector<std::string>{"<link=1>older</link>", "<link=1>newer</link>"}));
    EXPECT_EQ(ctrl->TxtLastLink, LastText());
    // The old link stays red and reacts to nothing: no highlight, no choice.
    input.PointerLost();
    Frames(1);
    MoveOnto(p);
    Frames(1);
    EXPECT_EQ(LinkColour(older, 0), Red);
    input.Click(p);
    FinishLine();
    EXPECT_EQ(Content().ChildCount(), 2);
    EXPECT_EQ(ctrl->LinkDict.size(), 1u);
    // Still 1 from the first choice: the second click counted nothing.
    EXPECT_EQ(data->Temp.KeywordCount.x, 1);
}

TEST_F(MainTest, HiddenLinksLetTheTalkGoOnAndShownOnesHoldIt) {
    struct Case {
        const char* path;
        int bubblesAfterTalkNext;
    };
    // Talk/5 goes on to a second bubble because its links are hidden; Talk/11 shows its links and
    // stays at one.
    const std::vector<Case> cases{{"Talk/5/0", 2}, {"Talk/11/0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        main->GetNode().SetActive(false);
        OpenAt(c.path);
        TalkNext();
        EXPECT_EQ(Content().ChildCount(), c.bubblesAfterTalkNext);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(MainTest, LinksThatNoTextShowsAreDroppedWithAnError) {
    // "link" commands on a line without "</link>": the talk would wait for ever.
    OpenAt("Talk/4/0");
    TalkNext();
    EXPECT_EQ(BubbleTexts(Content()), (std::vector<std::string>{"plain text", "after"}));
    auto errors = Errors();
    // One error for the whole line, naming block and line, and the links are dropped so that
    // "after" can follow.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Talk/4 line 0"), std::string::npos) << errors[0];
    EXPECT_TRUE(ctrl->LinkDict.empty());
}

TEST_F(MainTest, ClickOnALinkWithAnIdTheLinksLackChangesNothing) {
    OpenAt("Talk/9/0");
    auto text = LastText();
    engine::Vec2 p = LinkPoint(text, 0);
    MoveOnto(p);
    input.Click(p);
    FinishLine();
    EXPECT_EQ(Content().ChildCount(), 1);
    // A failed choice leaves everything pending: the link stays in the dictionary and the text
    // stays the current one, with one error reported.
    EXPECT_EQ(ctrl->LinkDict.size(), 1u);
    EXPECT_EQ(ctrl->TxtLastLink, text);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(MainTest, FastKeyScalesTheBubbleOverTheFullTimeWhileTheLogJumps) {
    struct Case {
        bool fast;
        bool scrollStillRunning;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.fast ? "fast" : "normal");
        main->GetNode().SetActive(false);
        OpenAt("Talk/10/0");
        input.SetAction("DFast", c.fast);
        int before = Content().ChildCount();
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::TalkNext{});
        // Stops at the frame in which the bubble appears. FinishLine would let the fades end, and
        // there would be no tween left to inspect.
        ASSERT_TRUE(RunUntil([&] { return Content().ChildCount() > before; }, 200));
        // The new bubble's text grows over the common fade time, fast key or not.
        bool found = false;
        // The list holds other tweens too, so an active one with the common duration is searched
        // for.
        for (const auto& t : main->DData->DTweens) found = found || (t.IsActive() && t.Duration() == 0.3f);
        EXPECT_TRUE(found);
        Frames(2);
        auto scroll = scene.Find("Canvas/ZUIWinMain/RTransTalk/ScrollTalk")->GetComponent<engine::ScrollRect>();
        // Two frames on, the log is normally still scrolling; with the fast key no scroll tween
        // runs and the position is already at 0.
        EXPECT_EQ(engine::Tweens::IsTweening(scroll.Get()), c.scrollStillRunning);
        if (c.fast) {
            EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
        }
        // Released again, so that the key does not stay down after the round.
        input.SetAction("DFast", false);
    }
}

TEST_F(MainTest, BubblesGrowWithTheirText) {
    OpenAt("Talk/1/0");  // "A", one short line
    TalkNext();
    // Child 1 is "B" in a DBubbleLeft. "A" is passed over because it sits in the small template,
    // which is no fair measure for a talk bubble.
    float shortHeight = Content().Child(1)->Find("Text")->LocalRect().height;
    main->GetNode().SetActive(false);
    OpenAt("Talk/10/0");  // a line of three or more rows
    auto text = Content().Child(0)->Find("Text");
    auto content = text->Find("Content")->GetComponent<engine::Text>();
    EXPECT_GE(content->GetTextInfo().lineCount, 2);
    EXPECT_GT(text->LocalRect().height, shortHeight + 30);
    // The whole text lies inside its bubble.
    EXPECT_LE(content->GetTextInfo().height, content->GetNode().LocalRect().height + 0.5f);
    // Together with the check above: the text fits its content area, and that area fits the
    // bubble.
    EXPECT_LE(content->GetNode().LocalRect().height, text->LocalRect().height);
}

TEST_F(MainTest, ProductHandOverTimelineReleasesTheWait) {
    OpenAt("Talk/8/0");
    auto img = scene.Find("Canvas/ZUIWinMain/ImgItem");
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::TalkNext{});
    // The blank line's "pensure" finds the product made: the hand-over starts.
    Frames(1);
    struct Step {
        double until;  // seconds since the hand-over began
        bool blocked;
        bool itemget;
    };
    // By 0.5 s the screen is blocked and silent, by 1.1 s the sound has played under the block, by
    // 1.4 s the block is gone. The times must rise, since the loop below can only move forward.
    const std::vector<Step> steps{{0.5, true, false}, {1.1, true, true}, {1.4, false, true}};
    // Starts at one frame because Frames(1) above has already run.
    double t = 1.0 / 60;
    for (const auto& s : steps) {
        while (t < s.until) {
            Frames(1);
            t += 1.0 / 60;
        }
        SCOPED_TRACE(s.until);
        EXPECT_EQ(ui->IsBlocked(), s.blocked);
        EXPECT_EQ(CountSound("itemget"), s.itemget ? 1 : 0);
        if (s.blocked) {
            // y = -720 is the picture's resting place; during the hand-over it is above that, and
            // it returns there at the end.
            EXPECT_GT(img->AnchoredPosition().y, -720.0f);
        }
    }
    EXPECT_EQ(img->AnchoredPosition(), engine::Vec2(0, -720));
    EXPECT_EQ(img->GetComponent<engine::Image>()->GetColor(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(img->GetComponent<engine::Image>()->GetSprite()->Name(), "prod_sachet");
    // The wait of "pensure" ended: the command queued behind it ran and the talk went on.
    EXPECT_EQ(data->Temp.KeywordCount.y, 9);
    FinishLine();
    EXPECT_EQ(BubbleTexts(Content()).back(), "谢谢");
}

TEST_F(MainTest, HandOverWithoutAPictureStillReleasesTheWait) {
    struct Case {
        const char* what;
        int product;
        bool atlas;
    };
    // The case without the atlas has to come last: the atlas is erased and not put back for a
    // later round.
    const std::vector<Case> cases{{"no product row", 999, true}, {"no atlas", 201, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        main->GetNode().SetActive(false);
        OpenAt("Talk/8/0");
        // Set before TalkNext, which starts the hand-over with whatever product is set at that
        // moment.
        data->Temp.ProductID = c.product;
        if (!c.atlas) moxly::ZMgrRes::Instance().SpriteAtlases.erase("ItemIcon");
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::TalkNext{});
        Frames(2);
        // No block after two frames: without a picture the timeline is skipped, not played empty.
        EXPECT_FALSE(ui->IsBlocked());
        FinishLine();
        EXPECT_EQ(BubbleTexts(Content()).back(), "谢谢");
        EXPECT_EQ(Errors().size(), 1u);
    }
}

TEST_F(MainTest, VisitorPanelSlidesInWhenShown) {
    auto info = scene.Find("Canvas/ZUIWinMain/CharaInfo");
    dialogue->BlockPathToOpen = "Talk/1/0";
    // Shown directly so that the panel can be seen at its start, x = 1100, before any frame has
    // run. Half a second later it has slid to 344 at the same height.
    ui->WinShow<moxly::ZUIWin>(main);
    EXPECT_EQ(info->AnchoredPosition(), engine::Vec2(1100, 183));
    Frames(30);
    EXPECT_EQ(info->AnchoredPosition(), engine::Vec2(344, 183));
}

}  // namespace

}  // namespace game_test

namespace game_test {

namespace {

// A fixture of its own, because the button needs the records window loaded beside the main one.
class MainWithRecordsTest : public WindowFixture {
protected:
    MainWithRecordsTest() : WindowFixture({"ZUIWinMain", "ZUIWinRecord"}) {}
};

TEST_F(MainWithRecordsTest, VisitorPanelButtonOpensTheRecords) {
    auto main = Win<game::ZUIWinMain>("ZUIWinMain");
    Open(main, "Talk/1/0");
    // One second lets the panel finish sliding in; the tap position is taken from where the button
    // is at that moment.
    Frames(60);
    input.Tap(engine::RectTransformUtility::ScreenCenterOf(*scene.Find("Canvas/ZUIWinMain/CharaInfo/Btn")));
    Settle();
    EXPECT_TRUE(scene.Find("Canvas/ZUIWinRecord")->ActiveSelf());
    EXPECT_EQ(CountSound("mouseclick"), 1);
}

}  // namespace

}  // namespace game_test
