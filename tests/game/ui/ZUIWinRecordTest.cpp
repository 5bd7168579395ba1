/*
 * Tests the record window, which shows one character's name, figure and collected clues. The
 * fixture fills the saved and temporary data but leaves the window hidden, so a test can change
 * the data before showing it. Choosing a character, by opening or by clicking a head, rebuilds the
 * clue rows, takes the shown clues out of the new set and sends MainClueRefresh. The tests compare
 * rows, new clues and events after each choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game_test {

namespace {

const std::string Rec = "ZUIWinRecord/";
// The shipped characters, in table order.
constexpr int Lily = 0, Ken = 1, Mia = 2;
std::string Head(int j) { return Rec + "Charas/Head" + std::to_string(j); }
const std::string Rows = Rec + "ScrollClue/Content";

}  // namespace

class ZUIWinRecordTest : public WindowFixture {
protected:
    // The clues of both characters are mixed, and Ken_02 comes before Ken_01, so a list sorted by
    // id or not filtered by character would fail the row checks.
    ZUIWinRecordTest() : WindowFixture({"ZUIWinRecord"}) {
        Persist().CharaList = {"Lily", "Ken"};
        Temp().CharaNow = "Ken";
        for (const char* c : {"Lily_01", "Ken_02", "Lily_03", "Ken_01"}) {
            Persist().ClueSet.Add(c);
            Persist().ClueSetNew.Add(c);
        }
    }
    bool Shown(const std::string& path) const { return At(path)->ActiveSelf(); }
    std::string NameShown() const { return At(Rec + "Name")->GetComponentInChildren<engine::Text>(true)->GetText(); }
    // The texts of the shown rows, in order.
    V RowsShown() const {
        V out;
        auto content = At(Rows);
        for (int i = 0; i < content->ChildCount(); ++i) {
            // Spare rows stay in the content as inactive children, so counting children alone
            // would give too many.
            if (content->Child(i)->ActiveSelf()) out.push_back(content->Child(i)->GetComponent<engine::Text>()->GetText());
        }
        return out;
    }
    // Expected texts are taken from the clue table, so rewording a clue there does not break the
    // tests.
    std::string Clue(const char* id) const { return data->Config->TbClue.Get(id).Description; }
    V NewClues() { return V(Persist().ClueSetNew.begin(), Persist().ClueSetNew.end()); }
    void Choose(int j) {
        ClickAt(Head(j) + "/Mask");
        Frames(1);
    }
};

TEST_F(ZUIWinRecordTest, OpensOnTheVisitorWithItsCluesInCollectingOrderMarkedSeen) {
    ShowWin("ZUIWinRecord");
    EXPECT_EQ(NameShown(), "- 陈健 -");
    EXPECT_EQ(RowsShown(), (V{Clue("Ken_02"), Clue("Ken_01")}));
    EXPECT_EQ(NewClues(), (V{"Lily_01", "Lily_03"}));  // only the chosen one's clues are seen
    EXPECT_EQ(events, V{"MainClueRefresh"});
    // The visitor is Ken, so of the four heads only number 1 is lit.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Shown(Head(j) + "/Light"), j == Ken) << j;
    // Met heads show their picture, unmet ones stay empty.
    EXPECT_TRUE(Shown(Head(Lily) + "/Mask/Image"));
    EXPECT_TRUE(Shown(Head(Ken) + "/Mask/Image"));
    EXPECT_FALSE(Shown(Head(Mia) + "/Mask/Image"));
    EXPECT_TRUE(At(Head(Lily) + "/Mask/Image")->GetComponent<engine::Image>()->GetSprite());
    auto spine = At(Rec + "Spine")->GetComponent<engine::SkeletonGraphic>();
    EXPECT_EQ(spine->SkeletonDataAsset(), game->Spines["Ken"]);
    // Tracks 0 and 1 must both be playing something on the figure.
    ASSERT_TRUE(spine->GetAnimationState().GetCurrent(0));
    ASSERT_TRUE(spine->GetAnimationState().GetCurrent(1));
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinRecordTest, ChoosingHeadsRebuildsTheRowsAndAnUnmetHeadChangesNothing) {
    ShowWin("ZUIWinRecord");
    struct Step {
        int head;
        std::string name;
        V rows;
        V sounds;
    };
    // The order matters: Mia is clicked while Ken is still chosen, so the unchanged name and rows
    // are his. The click sounds even though it changes nothing.
    const Step steps[] = {
        {Mia, "- 陈健 -", {Clue("Ken_02"), Clue("Ken_01")}, {"mouseclick"}},
        {Lily, "- 林莉 -", {Clue("Lily_01"), Clue("Lily_03")}, {"mouseclick"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.head);
        ClearNotes();
        Choose(s.head);
        EXPECT_EQ(SoundsPlayed(), s.sounds);
        EXPECT_EQ(NameShown(), s.name);
        EXPECT_EQ(RowsShown(), s.rows);
    }
    // Ken's clues were seen on opening and Lily's on choosing her, which empties the set of four.
    EXPECT_TRUE(NewClues().empty());

    // More clues than rows: rows are cloned; fewer: the extra rows hide and wait for reuse.
    Persist().ClueSet.Add("Lily_02");
    Choose(Lily);
    EXPECT_EQ(RowsShown(), (V{Clue("Lily_01"), Clue("Lily_03"), Clue("Lily_02")}));
    // Two rows served until now, so the third clue added exactly one.
    EXPECT_EQ(At(Rows)->ChildCount(), 3);
    Choose(Ken);
    EXPECT_EQ(RowsShown().size(), 2u);
    // Ken needs two rows; the third is hidden but not destroyed.
    EXPECT_EQ(At(Rows)->ChildCount(), 3);

    // A character without clues hides every row, the template too, and still refreshes.
    Persist().CharaList.push_back("Mia");
    // The window takes in the longer character list when it is shown, hence the hiding first.
    HideWin("ZUIWinRecord");
    ShowWin("ZUIWinRecord");  // shows Mia's picture now; opens on the visitor again
    EXPECT_EQ(NameShown(), "- 陈健 -");
    ClearNotes();
    Choose(Mia);
    EXPECT_EQ(RowsShown(), V{});
    EXPECT_EQ(events, V{"MainClueRefresh"});
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinRecordTest, ALostClueIsSkippedAndNoVisitorChoosesNobody) {
    Persist().ClueSet.Add("Gone_01");
    Persist().ClueSet.Add("Ken_03");
    ShowWin("ZUIWinRecord");
    // Ken_03 was added after the lost clue, so its row shows that the loop goes on past an id it
    // cannot find.
    EXPECT_EQ(RowsShown(), (V{Clue("Ken_02"), Clue("Ken_01"), Clue("Ken_03")}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Gone_01"));

    // Covers both ways of having no visitor: no name at all, and a name that belongs to no
    // character. Neither may choose anyone or send a refresh.
    for (const std::optional<std::string>& now : {std::optional<std::string>{}, std::optional<std::string>{"Nobody"}}) {
        SCOPED_TRACE(now.value_or("(none)"));
        HideWin("ZUIWinRecord");
        Temp().CharaNow = now;
        ClearNotes();
        ShowWin("ZUIWinRecord");
        EXPECT_EQ(NameShown(), "- 陈健 -");  // the last choice stays
        EXPECT_EQ(events, V{});
    }
    // The lost clue was logged as a warning, which does not count here.
    EXPECT_EQ(Errors(), V{});
}

}  // namespace game_test
