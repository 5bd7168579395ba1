/*
 * Tests the save window: how its one slot looks with a good, a missing or an unreadable file, and
 * what clicking it does. A test writes the slot file first and then opens the window, because the
 * display is read on opening. A click on a usable save clears the waiting hand-over and links,
 * then hides windows and shows the black map; after about a second it replaces the saved data and
 * opens the dialogue. A save that cannot be continued must leave the running game unchanged.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "MenuFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWinMsgBox.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

// The three names in CharaList are what the slot counts as visits. HP 4 and the block path are
// looked for again after continuing.
constexpr const char* ThreeVisits =
    R"({"CharaList":["Lily","Tom","Mia"],"ClueSet":["Lily-1"],"ClueSetNew":[],"BlockPath":"Inter/10001","HP":4,"Flags":["isMake"],"Version":"1.0"})";

// The tm structure counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies; a fixed 0 could shift
    // the hour in some time zones.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class SaveTest : public MenuFixture {
protected:
    // The title is not hidden here; tests that need it out of the way do that themselves.
    SaveTest() {
        EndIntro();
    }
    engine::Ref<engine::Node> Slot(const std::string& child) { return Child(*save, "TransAuto/" + child); }
    std::string SlotText(const std::string& child) { return Slot(child)->GetComponent<engine::Text>()->GetText(); }
    // The resource path of the slot's picture, empty for none.
    std::string SlotPicture() {
        auto sprite = Slot("Image")->GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->ResourcePath() : std::string();
    }
    bool BoxShown() { return Shown(ui->WinFind<moxly::ZUIWinMsgBox>()); }
    // The windows at the end of the list, in the order they were hidden.
    Strings HiddenLast(std::size_t n) {
        Strings out;
        const auto& list = ui->WinList();
        // n must not be larger than the list, as the unsigned subtraction would wrap around.
        for (std::size_t i = list.size() - n; i < list.size(); ++i) out.push_back(list[i]->TypeName());
        return out;
    }
};

TEST_F(SaveTest, TheSlotTimeIsTwoDigitYearMonthDayHoursAndMinutes) {
    struct Case {
        engine::LocalDateTime t;
        const char* shown;
    };
    // The century is dropped, so 2100 gives "00", and single digits get a leading zero. Seconds
    // are cut off, not rounded: 14:07:59 stays 14:07.
    const Case cases[] = {
        {{2024, 3, 5, 14, 7, 59}, "24/03/05 14:07"},
        {{2009, 12, 31, 23, 59, 0}, "09/12/31 23:59"},
        {{2100, 1, 1, 0, 0, 0}, "00/01/01 00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZUIWinSave::SlotTime(c.t), c.shown);
}

TEST_F(SaveTest, ASaveShowsItsTimeAndVisits) {
    // The JSON holds no time, so the time shown has to come from the one given to the file here.
    WriteSlot(ThreeVisits, LocalTime(2024, 3, 5, 14, 7));
    Open(save);
    EXPECT_TRUE(Slot("BG")->ActiveSelf());
    EXPECT_EQ(SlotPicture(), "Imgs/UI/SaveMain");
    EXPECT_TRUE(Slot("Time")->ActiveSelf());
    EXPECT_TRUE(Slot("Num")->ActiveSelf());
    EXPECT_EQ(SlotText("Time"), "24/03/05 14:07");
    EXPECT_EQ(SlotText("Num"), "来访人次：3");
    EXPECT_FALSE(data->Persist.HasValue()) << "the display reads the slot for itself";
}

TEST_F(SaveTest, WithoutASaveTheSlotIsEmptyAndDoesNothing) {
    Open(save);
    EXPECT_FALSE(Slot("BG")->ActiveSelf());
    EXPECT_EQ(SlotPicture(), "Imgs/UI/SaveEmpty");
    EXPECT_FALSE(Slot("Time")->ActiveSelf());
    EXPECT_FALSE(Slot("Num")->ActiveSelf());
    TakeSounds();
    Click(*save, "TransAuto");
    // Longer than the wait before a continued dialogue opens, so a late start would be caught too.
    RunFor(1.5);
    EXPECT_EQ(TakeSounds(), Strings{});
    EXPECT_TRUE(Shown(save));
    EXPECT_EQ(dmain->shows, 0);
    EXPECT_FALSE(data->Persist.HasValue());
}

TEST_F(SaveTest, BackGivesTheFocusToTheWindowBelow) {
    Open(settings);
    Click(*settings, "Panel/BtnLoad");
    Settle();
    ASSERT_TRUE(Shown(save));
    // The settings window is still shown under the save window but takes no input until Back
    // returns the focus.
    EXPECT_FALSE(settings->CGroup->interactable);
    TakeSounds();
    Click(*save, "BtnBack");
    EXPECT_EQ(TakeSounds(), Strings{"cancel"});
    Settle();
    EXPECT_FALSE(Shown(save));
    EXPECT_TRUE(settings->CGroup->interactable);
    EXPECT_EQ(ui->WinList().front(), engine::Ref<moxly::ZUIWin>(settings));
}

TEST_F(SaveTest, ContinuingDuringAVisitReplacesTheSaveAndOpensTheDialogueAfterTheBlackMap) {
    WriteSlot(ThreeVisits);
    // A visit under way, with its windows open and a product hand-over waiting.
    data->Persist = ZDataPersist{};
    // Differs from the 4 in the slot, so HP tells at any moment which record is in use.
    data->Persist->HP = 2;
    data->Temp.CharaNow = "Ken";
    data->Temp.TarotCount = 1;
    data->Temp.ProductEnsure = 1;
    ctrl->LinkDict[3] = "Ken2/10030";
    auto ken = engine::MakeRef<engine::SkeletonData>();
    ken->AddAnimation({"idle", 1});
    skeleton->SetSkeletonDataAsset(ken);
    skeleton->Initialize(true);
    skeletonDisplay->SetColor({1, 1, 1, 0});
    // The character still fading in when the player continues.
    engine::Tweens::To(
        skeletonDisplay.Get(), [d = skeletonDisplay] { return d->GetColor(); },
        [d = skeletonDisplay](engine::Color c) { d->SetColor(c); }, engine::Color::White(), 5);
    Hide(title);
    game->MapChange("Shop");
    for (engine::Ref<moxly::ZUIWin> w : {engine::Ref<moxly::ZUIWin>(main), engine::Ref<moxly::ZUIWin>(tarot),
                                         engine::Ref<moxly::ZUIWin>(map), engine::Ref<moxly::ZUIWin>(settings)}) {
        // The windows are opened in another order than the one they are later hidden in, so the
        // check of the hiding order cannot pass by chance.
        Open(w);
    }
    Click(*settings, "Panel/BtnLoad");
    Settle();
    Open(sound);
    // Brings the save window back above the sound settings, so that it can take the click.
    ui->WinShow<ZUIWinSave>(save);
    Settle();
    TakeSounds();

    Click(*save, "TransAuto");
    EXPECT_EQ(TakeSounds(), Strings{});
    // The hand-over and the links are cleared by the click itself, before a single frame has run.
    EXPECT_EQ(data->Temp.ProductEnsure, 0);
    EXPECT_TRUE(ctrl->LinkDict.empty());
    Frames(1);
    EXPECT_EQ(game->MapNow()->Name(), "Black");
    // A five-second fade to opaque white was under way. Alpha 0 here and again after the wait
    // shows that the fade was stopped, as it would otherwise have raised the alpha.
    EXPECT_EQ(skeletonDisplay->GetColor(), (engine::Color{1, 1, 1, 0}));
    // Hidden in the fixed order, those shown only; the map window and the sound settings stay.
    EXPECT_EQ(HiddenLast(4), (Strings{"ZUIWinSave", "ZUIWinMain", "ZUIWinTarot", "ZUIWinSettings"}));
    EXPECT_TRUE(Shown(map));
    EXPECT_TRUE(Shown(sound));
    EXPECT_EQ(data->Persist->HP, 2) << "the save is replaced after the wait";

    // Together with the 0.15 below this closes in on the wait: nothing has happened after about
    // 0.9 seconds, and everything is done by about 1.05.
    RunFor(0.9);
    EXPECT_EQ(dmain->shows, 0);
    EXPECT_EQ(skeleton->Skeleton().Shown(), ken) << "the character goes only after the wait";
    RunFor(0.15);
    EXPECT_FALSE(skeleton->Skeleton().Shown());
    EXPECT_FALSE(skeleton->SkeletonDataAsset());
    EXPECT_EQ(skeletonDisplay->GetColor(), (engine::Color{1, 1, 1, 0}));
    // One entry only: the dialogue opens once, at the block path from the slot.
    EXPECT_EQ(dmain->openedAt, Strings{"Inter/10001"});
    EXPECT_EQ(data->Persist->HP, 4);
    EXPECT_TRUE(data->Persist->ClueSet.Contains("Lily-1"));
    EXPECT_TRUE(data->Persist->Flags.Contains("isMake"));
    EXPECT_EQ(data->Persist->CharaList.size(), 3u);
    // The interrupted visit's record stays in use.
    EXPECT_EQ(data->Temp.CharaNow, "Ken");
    EXPECT_EQ(data->Temp.TarotCount, 1);
    for (engine::Ref<moxly::ZUIWin> w : {engine::Ref<moxly::ZUIWin>(main), engine::Ref<moxly::ZUIWin>(tarot),
                                         engine::Ref<moxly::ZUIWin>(settings), engine::Ref<moxly::ZUIWin>(save)}) {
        EXPECT_FALSE(Shown(w)) << w->TypeName();
    }
    EXPECT_EQ(Errors(), Strings{});
}

TEST_F(SaveTest, ASlotThatCannotBeContinuedIsReportedAndLeavesTheGameAsItWas) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: deleted after the screen opened
        const char* shown;                // the box's text starts so; empty: no box
    };
    // The last two files parse well but give no place to go on from: one has no BlockPath, the
    // other names "Inter" with nothing after it. A deleted file is the only case that stays
    // without a message.
    const Case cases[] = {
        {"deleted before the click", std::nullopt, ""},
        {"not JSON", std::string("{not json"), "error:"},
        {"no record", std::string("null"), "error:"},
        {"no block path", std::string(R"({"CharaList":["Lily"],"HP":3})"), "error:存档无法继续"},
        {"a block path without a block", std::string(R"({"BlockPath":"Inter"})"), "error:存档无法继续"},
    };
    Hide(title);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The deleted case gets a good file first, so the window opens on a filled slot that can
        // be clicked.
        WriteSlot(c.file.value_or(ThreeVisits));
        data->Persist = ZDataPersist{};
        data->Persist->HP = 2;
        data->Temp.ProductEnsure = 1;
        game->MapChange("Shop");
        Open(main);
        Open(save);
        // An unreadable file already raises the box when the window opens. It is put away, and its
        // message cleared below, so that the later checks see only what the click causes.
        if (BoxShown()) Hide(ui->WinFind<moxly::ZUIWinMsgBox>());
        if (!c.file) std::filesystem::remove(ZMgrData::PathPersist(0));
        ui->MsgClear();
        log.Clear();
        Click(*save, "TransAuto");
        Settle();
        // Runs past the wait of a successful continue, so a change that merely came late would
        // show in the checks below.
        RunFor(1.2);
        // The first character of an empty text is the terminator, so this expects a box exactly
        // when the row names a text.
        EXPECT_EQ(BoxShown(), *c.shown != '\0');
        if (*c.shown) {
            ASSERT_TRUE(ui->MsgData());
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(ui->MsgData()->Content->rfind(c.shown, 0), 0u) << *ui->MsgData()->Content;
            Hide(ui->WinFind<moxly::ZUIWinMsgBox>());
        }
        EXPECT_EQ(dmain->shows, 0);
        EXPECT_EQ(data->Persist->HP, 2);
        EXPECT_EQ(data->Temp.ProductEnsure, 1);
        EXPECT_EQ(game->MapNow()->Name(), "Shop");
        EXPECT_TRUE(Shown(main));
        EXPECT_TRUE(Shown(save));
        // Both windows are hidden again, so the next row opens the save window anew and reads its
        // own file.
        Hide(save);
        Hide(main);
    }
}

TEST_F(SaveTest, AnUnreadableSlotShowsAsPresentWithNoVisits) {
    WriteSlot("{not json", LocalTime(2024, 3, 5, 14, 7));
    Open(save);
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(Slot("BG")->ActiveSelf());
    // The time does not depend on the contents, so it is shown even though the record cannot be
    // read; only the count falls back to 0.
    EXPECT_EQ(SlotText("Time"), "24/03/05 14:07");
    EXPECT_EQ(SlotText("Num"), "来访人次：0");
}

}  // namespace
}  // namespace game_test
