/*
 * Pages through the magic book and plays out its part in handing a product to a visitor, with the
 * bench window loaded beside it. The thread between the two windows is Temp().ProductEnsure: 1
 * while a visitor waits, -1 once the bench has made the product, 0 after the hand-over. While it
 * is 1 the book offers no way back; hiding the book at -1 sends MainSubmit and resets it. Events
 * and sounds pile up in the fixture's notes, so tests clear them before the step they examine.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/ui/Text.h"
#include "game/data/ZEStruct.h"
#include "game/ui/ZUIWinMagicBook.h"

namespace game_test {

namespace {

const std::string Book = "ZUIWinMagicBook/";

}  // namespace

class ZUIWinMagicBookTest : public WindowFixture {
protected:
    ZUIWinMagicBookTest() : WindowFixture({"ZUIWinMagicBook", "ZUIWinMake"}) {}
    bool Shown(const std::string& path) const { return At(path)->ActiveSelf(); }
    std::string TextOf(const std::string& path) const { return At(path)->GetComponent<engine::Text>()->GetText(); }
    // Counts the active rows among the six that a page has.
    int EntriesShown() const {
        int n = 0;
        for (int k = 0; k < 6; ++k) n += Shown(Book + "TransList/Entry" + std::to_string(k)) ? 1 : 0;
        return n;
    }
    // Settles after the click, so that a window opened or closed by it has finished before the
    // checks.
    void Click(const std::string& path) {
        ClickAt(path);
        Settle();
    }
};

TEST_F(ZUIWinMagicBookTest, PagesStayWithinTwoAndShowTheirRows) {
    ShowWin("ZUIWinMagicBook");
    // Ten products in the shipped table: six on page 0, four on page 1.
    EXPECT_EQ(EntriesShown(), 6);
    EXPECT_EQ(TextOf(Book + "TransList/Entry0/Name"), "安眠香囊");
    EXPECT_EQ(TextOf(Book + "TransList/Entry0/Usage"), "作用：挂在床头，驱散噩梦，让人一觉睡到天亮。");
    EXPECT_EQ(TextOf(Book + "TransList/Entry0/MatDes"), "材料：月光草、玫瑰精油");

    struct Step {
        const char* button;
        int page;
        int entries;
    };
    // Each step starts from the page the last one left, so the order matters: 0 to 1, back to 0,
    // and to 1 again, where the reopening below expects it.
    const Step steps[] = {{"BtnNext", 1, 4}, {"BtnPrev", 0, 6}, {"BtnNext", 1, 4}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button);
        ClearNotes();
        Click(Book + s.button);
        EXPECT_EQ(SoundsPlayed(), V{"bookpage"});
        EXPECT_EQ(EntriesShown(), s.entries);
        // A button is hidden where it would lead out of the range: no BtnPrev on page 0, no
        // BtnNext on page 1.
        EXPECT_EQ(Shown(Book + "BtnNext"), s.page == 0);
        EXPECT_EQ(Shown(Book + "BtnPrev"), s.page == 1);
    }
    // Reopening shows the page it was left on.
    HideWin("ZUIWinMagicBook");
    ShowWin("ZUIWinMagicBook");
    EXPECT_TRUE(Shown(Book + "BtnPrev"));
    EXPECT_EQ(EntriesShown(), 4);
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinMagicBookTest, TheRequestTextAndTheTipOnEveryShowing) {
    struct Case {
        std::optional<std::string> info;
        std::string shown;
    };
    // A missing, an empty and a blank text all count as no request; other text is shown unchanged.
    const Case cases[] = {
        {std::nullopt, game::ZUIWinMagicBook::NoRequest},
        {"", game::ZUIWinMagicBook::NoRequest},
        {" \t ", game::ZUIWinMagicBook::NoRequest},
        {"要一个让人说真话的东西", "要一个让人说真话的东西"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Temp().ProductInfo = c.info;
        ClearNotes();
        ShowWin("ZUIWinMagicBook");
        EXPECT_EQ(TextOf(Book + "Request/Text"), c.shown);
        EXPECT_EQ(events, V{"DTipsHide Start/11004"});
        EXPECT_TRUE(Shown(Book + "BtnBack"));
        HideWin("ZUIWinMagicBook");
        EXPECT_EQ(events, V{"DTipsHide Start/11004"});  // nobody waited: no hand-over
    }
}

TEST_F(ZUIWinMagicBookTest, AWaitingVisitorGetsTheProductOnceTheBenchMadeItAndTheBookCloses) {
    Temp().ProductID = 201;
    Temp().ProductEnsure = 1;  // as "pensure" leaves it
    ShowWin("ZUIWinMagicBook");
    EXPECT_FALSE(Shown(Book + "BtnBack"));

    // The bench closed without making anything: still no way back.
    Click(Book + "BtnMake");
    ASSERT_TRUE(Shown("ZUIWinMake"));
    Click("ZUIWinMake/BtnBack");
    EXPECT_FALSE(Shown("ZUIWinMake"));
    EXPECT_FALSE(Shown(Book + "BtnBack"));

    Click(Book + "BtnMake");
    // Cells 0 and 3 fill the two slots; for ProductID 201 this pair turns ProductEnsure from 1
    // into -1.
    DragFromTo("ZUIWinMake/RTransWin/RTransCellList/Cell0", "ZUIWinMake/RTransWin/ETSel1");
    DragFromTo("ZUIWinMake/RTransWin/RTransCellList/Cell3", "ZUIWinMake/RTransWin/ETSel2");
    Click("ZUIWinMake/RTransWin/BtnCombine");
    EXPECT_EQ(Temp().ProductEnsure, -1);
    EXPECT_FALSE(Shown(Book + "BtnBack"));  // the bench is still on top
    Click("ZUIWinMake/BtnBack");
    EXPECT_TRUE(Shown(Book + "BtnBack"));

    ClearNotes();
    Click(Book + "BtnBack");
    EXPECT_FALSE(Shown("ZUIWinMagicBook"));
    EXPECT_EQ(events, V{"MainSubmit"});
    EXPECT_EQ(Temp().ProductEnsure, 0);

    // With ProductEnsure back at 0, another showing and hiding must not submit a second time.
    ClearNotes();
    ShowWin("ZUIWinMagicBook");
    HideWin("ZUIWinMagicBook");
    EXPECT_EQ(events, V{"DTipsHide Start/11004"});
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinMagicBookTest, HidingByAnyMeansHandsAMadeProductOver) {
    // Sets the made state directly, without the bench, to show that the hand-over depends on the
    // hiding and not on BtnBack.
    Temp().ProductEnsure = -1;
    ShowWin("ZUIWinMagicBook");
    ClearNotes();
    HideWin("ZUIWinMagicBook");  // as the load screen hides it
    EXPECT_EQ(events, V{"MainSubmit"});
    EXPECT_EQ(Temp().ProductEnsure, 0);
}

TEST_F(ZUIWinMagicBookTest, TheBenchButtonSoundsOnHover) {
    ShowWin("ZUIWinMagicBook");
    input.PointerMove(ScreenOf(Book + "BtnMake"));
    Frames(1);
    EXPECT_EQ(SoundsPlayed(), V{"mouseselect"});
}

}  // namespace game_test

namespace game_test {

// Two pages of six rows hold P0 to P5 and P6 to P11, so P12 and P13 of the 14 rows have no place.
TEST_F(ZUIWinMagicBookTest, RowsAfterTheTwelfthAreNeverShown) {
    std::string rows = "[";
    for (int i = 0; i < 14; ++i) {
        // The comma goes before each row but the first, which keeps the JSON array valid.
        rows += std::string(i ? "," : "") + R"({"ID": )" + std::to_string(300 + i) + R"(, "Name": "P)" + std::to_string(i) +
                R"(", "Icon": "x", "IconBook": "x", "Usage": "u", "MaterialDescription": "m", "Materials": [101, 102]})";
    }
    ReplaceTable("tbproduct", rows + "]");
    ShowWin("ZUIWinMagicBook");
    EXPECT_EQ(EntriesShown(), 6);
    EXPECT_EQ(TextOf(Book + "TransList/Entry5/Name"), "P5");
    // The first click reaches page 1, where BtnNext is hidden; the other two must change nothing.
    for (int i = 0; i < 3; ++i) Click(Book + "BtnNext");  // the page stays at 1
    EXPECT_EQ(EntriesShown(), 6);
    EXPECT_EQ(TextOf(Book + "TransList/Entry0/Name"), "P6");
    EXPECT_EQ(TextOf(Book + "TransList/Entry5/Name"), "P11");
    EXPECT_EQ(Errors(), V{});
}

}  // namespace game_test
