/*
 * Plays the tarot window through clicks on its node paths: a spread of three cards is drawn for
 * the visit, one card at a time is taken out as a copy, a coin buys its answer and clue, and the
 * card goes back. The table is replaced by fixed rows, while the order of the spread stays random,
 * so tests find a card by its id. State lives in two records, the per-visit Temp with order, coins
 * and answered cards, and the saved Persist with visitors and clues. Most steps need Settle before
 * the next one, since the window blocks input while it animates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ZUIWinTarot.h"

namespace game_test {

namespace {

const std::string Tarot = "ZUIWinTarot/";
std::string Card(int i) { return Tarot + "TransCards/Card" + std::to_string(i); }

// Visit rows of one visitor, a visit-10 row that shares visit 1's first digit, and answers of
// every kind.
constexpr const char* Rows = R"([
  {"ID": "lily1-a", "Time": "雨夜", "Question": "Q1a", "Answer": "是", "ClueID": "lily_01"},
  {"ID": "lily1-b", "Time": "清晨", "Question": "Q1b", "Answer": "不是", "ClueID": "lily_02"},
  {"ID": "lily10-a", "Time": "午夜", "Question": "Q10a", "Answer": "是", "ClueID": "lily_03"},
  {"ID": "lily1-c", "Time": "黄昏", "Question": "Q1c", "Answer": "也许", "ClueID": "lily_03"},
  {"ID": "lily2-a", "Time": "昨天", "Question": "Q2a", "Answer": "", "ClueID": "lily_01"},
  {"ID": "lily2-b", "Time": "昨天", "Question": "Q2b", "Answer": "是", "ClueID": "lily_02"},
  {"ID": "lily2-c", "Time": "昨天", "Question": "Q2c", "Answer": "是", "ClueID": "lily_03"},
  {"ID": "john1-a", "Time": "十点", "Question": "Qj", "Answer": "是", "ClueID": "john_01"}
])";

}  // namespace

// Every test starts at the first visit of lily with the rows above. A test that needs another
// visit calls Visit again before it shows the window.
class ZUIWinTarotTest : public WindowFixture {
protected:
    ZUIWinTarotTest() : WindowFixture({"ZUIWinTarot"}) {
        ReplaceTable("tbtarot", Rows);
        Visit({"lily"});
    }
    // A new visit of the last visitor of the list, as the command "chara" begins one.
    void Visit(const std::vector<std::string>& charaList) {
        // The fresh record empties the drawn order and restores the two coins, so values such as
        // TarotCount must be set after this call. How often the visitor occurs in the list gives
        // the visit number: lily, john, lily selects the rows that begin with lily2. The list must
        // not be empty, because back() is read from it.
        Temp() = game::ZDataTemp{};
        Temp().CharaNow = charaList.back();
        Persist().CharaList = charaList;
    }
    bool Shown(const std::string& path) const { return At(path)->ActiveSelf(); }
    std::string TextOf(const std::string& path) const { return At(path)->GetComponent<engine::Text>()->GetText(); }
    // An id that is not in the spread gives the size of the order, one past the last card, and not
    // a negative number.
    int IndexOf(const std::string& id) const {
        const auto& order = data->Temp.TarotOrder;
        return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    }
    // A taken card is a child placed under TransCardRef while the card in the spread is hidden.
    // With nothing taken out the result is an empty reference, so tests can check it as a
    // condition.
    engine::Ref<engine::Node> Copy() const {
        auto ref = At(Tarot + "TransCardRef");
        return ref->ChildCount() > 0 ? ref->Child(0) : engine::Ref<engine::Node>();
    }
    // Clicks the side that is turned up, because an answered card already lies on its front. The
    // index is looked up on each call, as each visit draws its own order.
    void Take(const std::string& id) {
        int i = IndexOf(id);
        ClickAt(Card(i) + (Shown(Card(i) + "/Back") ? "/Back" : "/Front"));
        Settle();
    }
    void Click(const std::string& path) {
        ClickAt(path);
        Settle();
    }
    engine::Ref<engine::Sprite> Coin(int face) const {
        return engine::Resources::Load<engine::Sprite>("Imgs/UI/Coin" + std::to_string(face));
    }
};

TEST_F(ZUIWinTarotTest, TheSpreadIsTheVisitsRowsInAnOrderDrawnOncePerVisit) {
    struct Case {
        std::vector<std::string> charaList;
        std::set<std::string> ids;
    };
    // The rows of lily10 and john must stay out of both spreads. Matching on the text lily1 alone
    // would let lily10-a into the first one.
    const Case cases[] = {
        {{"lily"}, {"lily1-a", "lily1-b", "lily1-c"}},
        {{"lily", "john", "lily"}, {"lily2-a", "lily2-b", "lily2-c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charaList.size());
        Visit(c.charaList);
        ShowWin("ZUIWinTarot");
        // This is a copy, so the comparison after the second showing is against the order as first
        // drawn.
        auto order = Temp().TarotOrder;
        // The order is random, so the ids are compared as a set. The size check below catches a
        // repeated id, which the set would swallow.
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), c.ids);
        EXPECT_EQ(order.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Shown(Card(i)));
            EXPECT_TRUE(Shown(Card(i) + "/Back"));
            EXPECT_FALSE(Shown(Card(i) + "/Front"));
        }
        const auto* row = data->Config->TbTarot.GetOrDefault(order[0]);
        ASSERT_TRUE(row);
        EXPECT_EQ(TextOf(Card(0) + "/Back/Time"), "-   " + row->Time + "   -");
        EXPECT_EQ(TextOf(Card(0) + "/Front/Question"), row->Question);
        EXPECT_EQ(TextOf(Tarot + "TxtNum"), "占卜次数剩余：2");
        // A second showing keeps the order.
        HideWin("ZUIWinTarot");
        ShowWin("ZUIWinTarot");
        EXPECT_EQ(Temp().TarotOrder, order);
        HideWin("ZUIWinTarot");
    }
    EXPECT_TRUE(std::find(events.begin(), events.end(), "DTipsHide Start/11006") != events.end());
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinTarotTest, BeforeAnyVisitTheSpreadIsEmpty) {
    // The visitor list still holds lily from the constructor; only the per-visit record is blank,
    // and that alone must leave the spread empty.
    Temp() = game::ZDataTemp{};
    ShowWin("ZUIWinTarot");
    EXPECT_TRUE(Temp().TarotOrder.empty());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(Card(i)));
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinTarotTest, TakingACardTurnsItFaceUpAndOffersTheCoinWhileCoinsAreLeft) {
    for (int coins : {2, 0}) {
        SCOPED_TRACE(coins);
        Visit({"lily"});
        // Set after Visit, which would otherwise put the count back to two.
        Temp().TarotCount = coins;
        ShowWin("ZUIWinTarot");
        ClearNotes();
        int i = IndexOf("lily1-a");
        // Clicked without Take, because Take settles and the block during the animation could no
        // longer be seen.
        ClickAt(Card(i) + "/Back");
        EXPECT_TRUE(ui->IsBlocked());
        Settle();
        // The first sound belongs to taking the card and the second to turning it. An answered
        // card, which does not turn, plays only the first.
        EXPECT_EQ(SoundsPlayed(), (V{"flipcard_2", "flipcard_1"}));
        auto copy = Copy();
        ASSERT_TRUE(copy);
        EXPECT_EQ(At(Tarot + "TransCardRef")->ChildCount(), 1);
        EXPECT_FALSE(Shown(Card(i)));
        EXPECT_TRUE(copy->Find("Front")->ActiveSelf());
        EXPECT_FALSE(copy->Find("Back")->ActiveSelf());
        EXPECT_FALSE(copy->Find("Front/Answer")->ActiveSelf());
        EXPECT_EQ(copy->Find("Front/Question")->GetComponent<engine::Text>()->GetText(), "Q1a");
        EXPECT_NEAR(copy->LocalPosition().x, 0, 0.01f);
        EXPECT_TRUE(Shown(Tarot + "BtnPutBack"));
        EXPECT_EQ(Shown(Tarot + "BtnCoin"), coins > 0);
        EXPECT_EQ(TextOf(Tarot + "TxtNum"), "占卜次数剩余：" + std::to_string(coins));

        // A second card is not taken while one is out.
        int other = (i + 1) % 3;
        // The index (i + 1) % 3 is always a different card; for i = 2 it wraps to 0.
        Click(Card(other) + "/Back");
        EXPECT_EQ(At(Tarot + "TransCardRef")->ChildCount(), 1);
        EXPECT_TRUE(Shown(Card(other)));

        ClearNotes();
        Click(Tarot + "BtnPutBack");
        EXPECT_EQ(SoundsPlayed(), V{"flipcard_1"});
        EXPECT_FALSE(Copy());
        EXPECT_TRUE(Shown(Card(i)));
        EXPECT_FALSE(Shown(Tarot + "BtnPutBack"));
        EXPECT_FALSE(Shown(Tarot + "BtnCoin"));
        HideWin("ZUIWinTarot");
    }
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinTarotTest, AnAnsweredCardComesFaceUpAndGoesBackWithoutTurning) {
    // Marked before the showing, because the window picks the side of each card when it fills the
    // spread.
    Temp().TarotAnswered.Add("lily1-b");
    ShowWin("ZUIWinTarot");
    int i = IndexOf("lily1-b");
    EXPECT_TRUE(Shown(Card(i) + "/Front/Answer"));
    ClearNotes();
    Take("lily1-b");
    EXPECT_EQ(SoundsPlayed(), V{"flipcard_2"});
    EXPECT_FALSE(Shown(Tarot + "BtnCoin"));
    EXPECT_TRUE(Copy()->Find("Front/Answer")->ActiveSelf());
    ClearNotes();
    Click(Tarot + "BtnPutBack");
    // The card was face up in the spread too, so nothing turns on the way back and no sound is
    // played.
    EXPECT_EQ(SoundsPlayed(), V{});
    EXPECT_TRUE(Shown(Card(i) + "/Front"));
}

TEST_F(ZUIWinTarotTest, ClosingWithACardOutPutsItBackAtTheNextShowing) {
    ShowWin("ZUIWinTarot");
    Take("lily1-a");
    int i = IndexOf("lily1-a");
    HideWin("ZUIWinTarot");
    // One frame is run before looking, so that the removal of the copy can take effect.
    Frames(1);
    EXPECT_FALSE(Copy());
    ShowWin("ZUIWinTarot");
    EXPECT_TRUE(Shown(Card(i)));
    EXPECT_FALSE(Shown(Tarot + "BtnPutBack"));
    EXPECT_FALSE(Shown(Tarot + "BtnCoin"));
    // Taking the same card again shows that the window no longer counts a card as out. If it did,
    // the click would be ignored like that on a second card.
    Take("lily1-a");
    EXPECT_TRUE(Copy());
}

TEST_F(ZUIWinTarotTest, ThePicturePageAlwaysSlidesInFromTheLeft) {
    ShowWin("ZUIWinTarot");
    // One start lies to the right of the resting place at 0 and one at the far left, so the slide
    // cannot depend on where the picture was left.
    for (float from : {300.0f, -750.0f}) {
        SCOPED_TRACE(from);
        At(Tarot + "BtnSpanPage/Pic")->SetAnchoredPosition({from, 0});
        ClickAt(Tarot + "BtnSpan");
        EXPECT_TRUE(ui->IsBlocked());
        // Right after the click the picture is already at the left, even from 300. The limit of
        // -600 instead of -750 leaves room for the first step of the slide.
        EXPECT_LT(At(Tarot + "BtnSpanPage/Pic")->AnchoredPosition().x, -600);
        Settle();
        EXPECT_EQ(At(Tarot + "BtnSpanPage/Pic")->AnchoredPosition().x, 0);
        EXPECT_FALSE(Shown(Tarot + "BtnSpan"));
        Click(Tarot + "BtnSpanPage");
        EXPECT_EQ(At(Tarot + "BtnSpanPage/Pic")->AnchoredPosition().x, -750);
        EXPECT_FALSE(Shown(Tarot + "BtnSpanPage"));
        EXPECT_TRUE(Shown(Tarot + "BtnSpan"));
    }
    EXPECT_EQ(SoundsPlayed(), V{});
}

TEST_F(ZUIWinTarotTest, TheCoinAnswerShowsTheFacesGrantsTheClueAndRevealsTheAnswerOnClosing) {
    struct Case {
        std::vector<std::string> visits;
        const char* id;
        int face1, face2;
        const char* clue;
        bool clueKnown;
    };
    // The coin faces encode the answer: yes gives 0 and 0, no gives 1 and 1, and anything else,
    // such as maybe or a blank answer, gives one of each.
    const Case cases[] = {
        {{"lily"}, "lily1-a", 0, 0, "lily_01", false},
        {{"lily"}, "lily1-b", 1, 1, "lily_02", false},
        {{"lily"}, "lily1-c", 0, 1, "lily_03", false},
        {{"lily", "lily"}, "lily2-a", 0, 1, "lily_01", true},  // a blank answer; the clue is known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Visit(c.visits);
        // Added before the coin is used, so that the last case meets a clue that is already held:
        // it stays in the set but is neither marked new nor announced.
        if (c.clueKnown) Persist().ClueSet.Add(c.clue);
        Persist().ClueSetNew = {};
        ShowWin("ZUIWinTarot");
        Take(c.id);
        // Drops the sounds and events of showing and taking, so that the lists below can be
        // compared whole.
        ClearNotes();
        ClickAt(Tarot + "BtnCoin");
        // The count changes at the press.
        EXPECT_EQ(TextOf(Tarot + "TxtNum"), "占卜次数剩余：1");
        EXPECT_TRUE(ui->IsBlocked());
        Settle();
        EXPECT_EQ(SoundsPlayed(), (V{"mouseclick", "coindrop_1"}));
        EXPECT_TRUE(Shown(Tarot + "CGroupCoinPage"));
        EXPECT_EQ(TextOf(Tarot + "CGroupCoinPage/Question"), data->Config->TbTarot.Get(c.id).Question);
        auto result = Tarot + "CGroupCoinPage/CGroupCoinResult/";
        EXPECT_EQ(At(result + "ImgCoin1")->GetComponent<engine::Image>()->GetSprite(), Coin(c.face1));
        EXPECT_EQ(At(result + "ImgCoin2")->GetComponent<engine::Image>()->GetSprite(), Coin(c.face2));
        // The second coin moves during the animation, so its place is compared with its end mark,
        // with half a unit of tolerance.
        EXPECT_NEAR(At(result + "ImgCoin2")->Position().x, At(result + "Coin2Ref2")->Position().x, 0.5f);
        EXPECT_TRUE(Temp().TarotAnswered.Contains(c.id));
        EXPECT_TRUE(Persist().ClueSet.Contains(c.clue));
        EXPECT_EQ(Persist().ClueSetNew.Contains(c.clue), !c.clueKnown);
        EXPECT_EQ(events, c.clueKnown ? V{} : V{"MainClueRefresh"});
        // The spread's card already carries the answer; the copy shows it once the page closes.
        int i = IndexOf(c.id);
        EXPECT_TRUE(At(Card(i) + "/Front/Answer")->ActiveSelf());
        EXPECT_FALSE(Copy()->Find("Front/Answer")->ActiveSelf());
        EXPECT_FALSE(Shown(Tarot + "BtnCoin"));

        ClearNotes();
        Click(Tarot + "CGroupCoinPage/BtnBack");
        EXPECT_EQ(SoundsPlayed(), (V{"cancel", "put"}));
        EXPECT_FALSE(Shown(Tarot + "CGroupCoinPage"));
        auto answer = Copy()->Find("Front/Answer");
        EXPECT_TRUE(answer->ActiveSelf());
        // Full opacity and scale 1 mean that the reveal has run to its end and did not stop
        // partway.
        EXPECT_EQ(answer->GetComponent<engine::Text>()->GetAlpha(), 1.0f);
        EXPECT_EQ(answer->LocalScale().x, 1.0f);
        HideWin("ZUIWinTarot");
    }
    EXPECT_EQ(Errors(), V{});
}

// The drop picture animates through its atlas while it is shown, from the first frame at each
// answer, and the answer still ends as before.
TEST_F(ZUIWinTarotTest, TheCoinDropPlaysItsFramesAtEachAnswer) {
    const V drop = {"CoinDrop_0", "CoinDrop_1", "CoinDrop_2", "CoinDrop_3",
                    "CoinDrop_4", "CoinDrop_5", "CoinDrop_6", "CoinDrop_7"};
    auto ani = At(Tarot + "CGroupCoinPage/ImgCoinAni");
    auto img = ani->GetComponent<engine::Image>();
    ShowWin("ZUIWinTarot");
    for (const char* id : {"lily1-a", "lily1-b"}) {
        SCOPED_TRACE(id);
        Take(id);
        ClickAt(Tarot + "BtnCoin");
        V shown;
        // The check runs while the frames go by and notes a sprite name only when it differs from
        // the last one, so a picture held for several frames counts once. The run ends when the
        // block is lifted, and the assertion fails if that does not happen in time.
        ASSERT_TRUE(RunUntil([&] {
            if (ani->ActiveInHierarchy() && img->GetSprite() && (shown.empty() || shown.back() != img->GetSprite()->Name())) {
                shown.push_back(img->GetSprite()->Name());
            }
            return !ui->IsBlocked();
        }));
        // An exact match means that the drop starts at frame 0, skips none and does not begin a
        // second round. The second id shows that it starts afresh and does not go on from the last
        // frame.
        EXPECT_EQ(shown, drop);
        EXPECT_FALSE(ani->ActiveSelf());
        EXPECT_TRUE(Temp().TarotAnswered.Contains(id));
        Click(Tarot + "CGroupCoinPage/BtnBack");
        // The card must go back before the loop goes on, because a second card is not taken while
        // one is out.
        Click(Tarot + "BtnPutBack");
    }
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinTarotTest, TheIconButtonsShowTheirHighlightedPictureUnderThePointer) {
    ShowWin("ZUIWinTarot");
    // The coin and put-back buttons are shown only while a card is out, so one is taken to have
    // all four under test.
    Take("lily1-a");
    for (const char* name : {"BtnCoin", "BtnPutBack", "BtnBack", "BtnSettings"}) {
        SCOPED_TRACE(name);
        auto img = At(Tarot + name)->GetComponent<engine::Image>();
        input.PointerMove(ScreenOf(Tarot + name));
        Frames(1);
        ASSERT_TRUE(img->ActiveSprite());
        // Only the active sprite changes under the pointer. The assigned sprite stays, which is
        // why its name plus the suffix can be expected here.
        EXPECT_EQ(img->ActiveSprite()->Name(), img->GetSprite()->Name() + "Hi");
        // A spot away from the four buttons, so that the pointer leaves the one under test.
        input.PointerMove({4, 540});
        Frames(1);
        EXPECT_EQ(img->ActiveSprite(), img->GetSprite());
    }
}

TEST_F(ZUIWinTarotTest, ACardTheTablesLostSpendsNoCoinAndLeavesNoBlock) {
    ShowWin("ZUIWinTarot");
    Take("lily1-a");
    // The id is swapped after the card was taken, so the window meets an id with no table row only
    // when the coin is used. The count must still be 2 afterwards, with a single error logged.
    Temp().TarotOrder[static_cast<std::size_t>(IndexOf("lily1-a"))] = "gone-1";
    ClickAt(Tarot + "BtnCoin");
    Settle();
    EXPECT_EQ(Temp().TarotCount, 2);
    EXPECT_FALSE(Shown(Tarot + "CGroupCoinPage"));
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ZUIWinTarotTest, AfterTheLastCoinNoCoinButton) {
    ShowWin("ZUIWinTarot");
    // Two coins are spent on two cards. Each round closes the page and puts the card back, or the
    // next Take would have no effect.
    for (const char* id : {"lily1-a", "lily1-b"}) {
        Take(id);
        Click(Tarot + "BtnCoin");
        Click(Tarot + "CGroupCoinPage/BtnBack");
        Click(Tarot + "BtnPutBack");
    }
    EXPECT_EQ(Temp().TarotCount, 0);
    Take("lily1-c");
    EXPECT_FALSE(Shown(Tarot + "BtnCoin"));
    // The third card still turns face up, but its answer stays hidden because no coin is left to
    // ask with.
    EXPECT_FALSE(Copy()->Find("Front/Answer")->ActiveSelf());
    EXPECT_TRUE(Copy()->Find("Front")->ActiveSelf());
}

}  // namespace game_test
