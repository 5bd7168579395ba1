/*
 * Drives the crafting window with simulated pointer input and game events, then reads the outcome
 * back from the scene nodes, the noted sounds and events, and the shared temporary data. The
 * fixture opens the window and drops the notes of that opening, so a test starts on an open bench.
 * Helpers turn cell and slot numbers into node paths, and drags carry materials between those
 * nodes. Whether a product is made is asked through the MakeIsOver event, and MakeClear puts the
 * bench back between cases. Notes pile up until cleared, so a test clears them before the step it
 * judges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ZEStruct.h"
#include "game/ui/ZUIWinMake.h"

namespace game_test {

namespace {

const std::string Bench = "ZUIWinMake/RTransWin/";
std::string Cell(int i) { return Bench + "RTransCellList/Cell" + std::to_string(i); }
// Slots count from 1 while cells count from 0, so Slot(1) is the first slot but Cell(1) is the
// second cell.
std::string Slot(int k) { return Bench + "ETSel" + std::to_string(k); }
const std::string Combine = Bench + "BtnCombine";
const std::string Made = Bench + "BtnCombine/ImgProduct";
const std::string Alert = Bench + "CGroupAlert";
const std::string Label = Bench + "RTransFloating";
// The shipped tables: cells 0..7 hold items 101..108; product 201 is made of 101 and 104.
constexpr int MoonHerb = 0, Feather = 1, RoseOil = 3;

}  // namespace

class ZUIWinMakeTest : public WindowFixture {
protected:
    ZUIWinMakeTest() : WindowFixture({"ZUIWinMake"}) {
        ShowWin("ZUIWinMake");
        ClearNotes();
    }
    bool Shown(const std::string& path) const { return At(path)->ActiveSelf(); }
    // The slot's first child is its image, and that node's name is the item id: "101" means item
    // 101 lies there. An inactive image counts as empty, whatever name it still bears.
    std::string SlotItem(int k) const {
        auto img = At(Slot(k))->Child(0);
        return img->ActiveSelf() ? img->Name() : "";
    }
    bool IconShown(int cell) const { return At(Cell(cell))->Child(0)->ActiveSelf(); }
    // The drag image is named after the item it carries; it comes after the alert.
    engine::Ref<engine::Node> DragImage() const { return At(Alert)->Parent()->Child(At(Alert)->SiblingIndex() + 1); }
    std::string AlertText() const { return At(Alert + "/Text")->GetComponent<engine::Text>()->GetText(); }
    float AlertAlpha() const { return At(Alert)->GetComponent<engine::CanvasGroup>()->alpha; }
    // Dispatch hands back the handler's answer boxed, and Unbox needs the exact type the
    // MakeIsOver event answers with, a bool.
    bool MakeIsOver() const {
        return moxly::ZMgrEvent::Unbox<bool>(moxly::ZMgrEvent::Instance().Dispatch(game::ZEStruct::MakeIsOver{}));
    }
    // The slot comes first in the arguments, but the drag runs from the cell to the slot.
    void Fill(int k, int cell) { DragFromTo(Cell(cell), Slot(k)); }
    void PressCombine() {
        ClickAt(Combine);
        Settle();
    }
    // Needs a cleared bench. It requests product 201, lays in its two materials and waits out the
    // combining. The ASSERT only leaves this helper when it fails, so the calling test would still
    // run on. The notes are cleared last, so that the caller sees only what happens after the
    // making.
    void MakeIt() {
        Temp().ProductID = 201;
        Fill(1, MoonHerb);
        Fill(2, RoseOil);
        PressCombine();
        ASSERT_TRUE(MakeIsOver());
        ClearNotes();
    }
};

TEST_F(ZUIWinMakeTest, CombineAnswersEveryPairAndRequest) {
    struct Case {
        const char* name;
        int product;
        int cell1, cell2;  // -1: the slot stays empty
        V sounds;
        const char* alert;  // nullptr: none shown
        bool made;
    };
    // The request is checked before the pair: without one, even the right pair gets
    // NoRequestAlert. With a request, an empty slot gives no alert at all, and the two materials
    // count in either order.
    const Case cases[] = {
        {"no request, empty slots", 0, -1, -1, {"mouseclick"}, game::ZUIWinMake::NoRequestAlert, false},
        {"no request, the right pair", 0, MoonHerb, RoseOil, {"mouseclick"}, game::ZUIWinMake::NoRequestAlert, false},
        {"one slot empty", 201, MoonHerb, -1, {"mouseclick"}, nullptr, false},
        {"the right pair", 201, MoonHerb, RoseOil, {"mouseclick", "magic"}, nullptr, true},
        {"the right pair the other way round", 201, RoseOil, MoonHerb, {"mouseclick", "magic"}, nullptr, true},
        {"a wrong pair", 201, MoonHerb, Feather, {"mouseclick"}, game::ZUIWinMake::WrongPairAlert, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one window, so a product made in one row would otherwise block the drags of
        // the next.
        moxly::ZMgrEvent::Instance().Dispatch(game::ZEStruct::MakeClear{});
        Temp().ProductID = c.product;
        if (c.cell1 >= 0) Fill(1, c.cell1);
        if (c.cell2 >= 0) Fill(2, c.cell2);
        // Read before the press, to show that a press which makes nothing leaves both materials
        // where they were.
        std::string before1 = SlotItem(1), before2 = SlotItem(2);
        // Filling a slot plays "put", which must not count among the sounds of the press.
        ClearNotes();
        PressCombine();
        EXPECT_EQ(SoundsPlayed(), c.sounds);
        // The third row expects no alert straight after two rows that raised one, so an old alert
        // must be gone by then.
        EXPECT_EQ(Shown(Alert), c.alert != nullptr);
        if (c.alert) {
            EXPECT_EQ(AlertText(), c.alert);
        }
        EXPECT_EQ(MakeIsOver(), c.made);
        EXPECT_EQ(Shown(Made), c.made);
        if (c.made) {
            EXPECT_EQ(events, V{"MakeAlertRefresh"});
            EXPECT_EQ(SlotItem(1), "");
            EXPECT_EQ(SlotItem(2), "");
            // After a making the slots are empty, yet all eight cells show their icons: materials
            // come back and are not used up.
            for (int i = 0; i < 8; ++i) EXPECT_TRUE(IconShown(i)) << "cell " << i;
        } else {
            EXPECT_EQ(events, V{});
            EXPECT_EQ(SlotItem(1), before1);
            EXPECT_EQ(SlotItem(2), before2);
        }
        // Checked for each row, as no outcome may leave the input held once the window has
        // settled.
        EXPECT_FALSE(ui->IsBlocked());
    }
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinMakeTest, DragsFillReplaceAndReturnMaterials) {
    Fill(1, MoonHerb);
    EXPECT_EQ(SoundsPlayed(), V{"put"});
    EXPECT_EQ(SlotItem(1), "101");
    EXPECT_FALSE(IconShown(MoonHerb));
    EXPECT_FALSE(DragImage()->ActiveSelf());

    // Dropping on a filled slot replaces its material; the replaced one is back in its cell.
    Fill(1, Feather);
    EXPECT_EQ(SlotItem(1), "102");
    EXPECT_TRUE(IconShown(MoonHerb));
    EXPECT_FALSE(IconShown(Feather));

    // Dropping anywhere else puts the material back.
    ClearNotes();
    // The title stands for any spot that is not a slot. The drop there is silent, and the cell's
    // icon returns.
    DragFromTo(Cell(RoseOil), Bench + "Title");
    EXPECT_EQ(SoundsPlayed(), V{});
    EXPECT_TRUE(IconShown(RoseOil));
    EXPECT_EQ(SlotItem(2), "");

    // Pressing a slot empties it: a sound only when it held something.
    ClearNotes();
    // Slot 2 is still empty here. Press and release get a frame each, so that the window handles
    // them as separate steps.
    input.PointerMove(ScreenOf(Slot(2)));
    input.PointerDown(ScreenOf(Slot(2)));
    Frames(1);
    input.PointerUp(ScreenOf(Slot(2)));
    Frames(1);
    EXPECT_EQ(SoundsPlayed(), V{});
    // Slot 1 holds item 102 from the replacing drag, so this press plays "cancel" and brings back
    // the icon of cell 1.
    input.PointerMove(ScreenOf(Slot(1)));
    input.PointerDown(ScreenOf(Slot(1)));
    Frames(1);
    input.PointerUp(ScreenOf(Slot(1)));
    Frames(1);
    EXPECT_EQ(SoundsPlayed(), V{"cancel"});
    EXPECT_EQ(SlotItem(1), "");
    EXPECT_TRUE(IconShown(Feather));
    EXPECT_EQ(Errors(), V{});
}

TEST_F(ZUIWinMakeTest, OnceMadeTheBenchIsSilentAndTakesNoDragsUntilCleared) {
    MakeIt();
    Fill(1, MoonHerb);
    EXPECT_EQ(SlotItem(1), "");
    EXPECT_TRUE(IconShown(MoonHerb));
    // Even the usual "mouseclick" is missing now. The empty list also covers the refused drag
    // above, as the notes were last cleared inside MakeIt.
    PressCombine();
    EXPECT_EQ(SoundsPlayed(), V{});

    // Hiding and showing keeps the made product.
    HideWin("ZUIWinMake");
    ShowWin("ZUIWinMake");
    EXPECT_TRUE(MakeIsOver());

    moxly::ZMgrEvent::Instance().Dispatch(game::ZEStruct::MakeClear{});
    EXPECT_FALSE(MakeIsOver());
    EXPECT_FALSE(Shown(Made));
    // A drag that fills the slot again shows that MakeClear lifted the refusal, and did not merely
    // hide the product.
    Fill(1, MoonHerb);
    EXPECT_EQ(SlotItem(1), "101");
}

TEST_F(ZUIWinMakeTest, MakingTurnsAWaitingVisitorIntoAHandOverOnly) {
    // Only 1 is changed by a making, to -1; 0 stays 0 and -1 stays -1. The value is set before
    // MakeIt, since the change happens during the making.
    for (int before : {1, 0, -1}) {
        SCOPED_TRACE(before);
        moxly::ZMgrEvent::Instance().Dispatch(game::ZEStruct::MakeClear{});
        Temp().ProductEnsure = before;
        MakeIt();
        EXPECT_EQ(Temp().ProductEnsure, before == 1 ? -1 : before);
    }
}

TEST_F(ZUIWinMakeTest, TheCombineMoveHoldsTheInputAndADroppedMoveStillReleasesIt) {
    Temp().ProductID = 201;
    Fill(1, MoonHerb);
    Fill(2, RoseOil);
    // A bare click without Settle, so that the block can be seen while the images are still
    // moving.
    ClickAt(Combine);
    EXPECT_TRUE(ui->IsBlocked());
    Settle();
    EXPECT_FALSE(ui->IsBlocked());

    // A move that never completes (its image gone) leaves no block behind.
    moxly::ZMgrEvent::Instance().Dispatch(game::ZEStruct::MakeClear{});
    Fill(1, MoonHerb);
    Fill(2, RoseOil);
    ClickAt(Combine);
    ASSERT_TRUE(ui->IsBlocked());
    // Destroying the second slot's image in mid-move keeps the move from completing. The block
    // must go within three frames, and nothing counts as made.
    At(Slot(2))->Child(0)->Destroy();
    Frames(3);
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_FALSE(MakeIsOver());
}

TEST_F(ZUIWinMakeTest, TheLabelNamesTheHoveredMaterialButNeverDuringADragOrOverEmptyPlaces) {
    struct Case {
        const char* name;
        std::string path;
        bool shown;
    };
    // This one drag sets up three of the rows: cell 0 loses its icon, slot 1 is filled and slot 2
    // stays empty.
    Fill(1, MoonHerb);
    const Case cases[] = {
        {"a cell with its icon", Cell(Feather), true},
        {"a cell whose material is in a slot", Cell(MoonHerb), false},
        {"a filled slot", Slot(1), true},
        {"an empty slot", Slot(2), false},
        {"a cell past the table", Cell(9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going by way of the title makes each row a fresh hover, so a label left from the row
        // before cannot pass for a new one.
        input.PointerMove(ScreenOf(Bench + "Title"));
        Frames(1);
        input.PointerMove(ScreenOf(c.path));
        Frames(2);
        EXPECT_EQ(Shown(Label), c.shown);
    }
    input.PointerMove(ScreenOf(Cell(Feather)));
    Frames(2);
    EXPECT_EQ(At(Label + "/Text")->GetComponent<engine::Text>()->GetText(), "乌鸦羽毛");
    // The label stands where the pointer is (its pivot keeps it just above).
    EXPECT_NEAR(At(Label)->AnchoredPosition().x, At(Cell(Feather))->Position().x - At("ZUIWinMake/RTransWin")->Position().x, 1.0f);

    // While dragging: no label, and the drag image follows the pointer.
    engine::Vec2 a = ScreenOf(Cell(RoseOil));
    input.PointerMove(a);
    Frames(1);
    input.PointerDown(a);
    Frames(1);
    // A short step of 40 with the button held starts the drag from this cell before the pointer
    // jumps to another one.
    input.PointerMove({a.x + 40, a.y});
    Frames(1);
    input.PointerMove(ScreenOf(Cell(Feather)));
    Frames(2);
    EXPECT_TRUE(DragImage()->ActiveSelf());
    EXPECT_FALSE(Shown(Label));
    // The pointer is over the cell of item 102, but the image keeps the name of the carried item,
    // 104.
    EXPECT_EQ(DragImage()->Name(), "104");
    input.PointerUp(ScreenOf(Cell(Feather)));
    Frames(1);
    EXPECT_FALSE(DragImage()->ActiveSelf());
}

TEST_F(ZUIWinMakeTest, CellsPastTheTableShowNoIconAndStartNoDrag) {
    // The scene has cells 8 and 9, but the table fills only 0 to 7.
    for (int i = 8; i < 10; ++i) EXPECT_FALSE(IconShown(i)) << "cell " << i;
    DragFromTo(Cell(9), Slot(1));
    EXPECT_EQ(SlotItem(1), "");
    EXPECT_EQ(SoundsPlayed(), V{});
}

TEST_F(ZUIWinMakeTest, ASecondAlertRestartsTheFadeWithItsText) {
    PressCombine();  // no request
    // At 60 frames a second this is half a second, longer than the 0.3 second fade-in, so the
    // first alert is well visible.
    Frames(30);
    EXPECT_GT(AlertAlpha(), 0.5f);
    Temp().ProductID = 201;
    Fill(1, MoonHerb);
    Fill(2, Feather);
    // Not PressCombine, whose Settle would let the new fade run on before its low starting alpha
    // is read.
    ClickAt(Combine);
    EXPECT_EQ(AlertText(), game::ZUIWinMake::WrongPairAlert);
    EXPECT_LT(AlertAlpha(), 0.2f);
    EXPECT_TRUE(Shown(Alert));
    // Fade in, two seconds, fade out, then hidden.
    Frames(static_cast<int>((2 + 2 * 0.3) * 60) + 10);
    // The fades and the two seconds between them make 2.6 seconds, about 156 frames; the ten more
    // are slack.
    EXPECT_FALSE(Shown(Alert));
}

}  // namespace game_test
