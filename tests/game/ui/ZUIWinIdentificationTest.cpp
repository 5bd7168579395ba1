/*
 * Clicks files in the identification window and follows the result step by step: sounds, the
 * file's shrinking, the hide, a half-second wait, and then the ending number, block path, picture
 * event and next window. All of that lands together after the wait, so the test looks just before
 * and just after it. A second test covers hovering and the records window opened on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/ui/Text.h"
#include "moxly/managers/ZMgrDialogue.h"

namespace game_test {

namespace {

const std::string Id = "ZUIWinIdentification/";
std::string File(int j) { return Id + "List/File" + std::to_string(j); }

}  // namespace

class ZUIWinIdentificationTest : public WindowFixture {
protected:
    ZUIWinIdentificationTest() : WindowFixture({"ZUIWinIdentification", "ZUIWinRecord"}) {
        Persist().CharaList = {"Lily"};
        Temp().CharaNow = "Lily";
    }
    bool Shown(const std::string& path) const { return At(path)->ActiveSelf(); }
    std::string Label(int j) const { return At(File(j) + "/Tab/Text")->GetComponent<engine::Text>()->GetText(); }
};

TEST_F(ZUIWinIdentificationTest, BothRoadsSetTheEndingAndOpenTheNextWindowHalfASecondAfterTheHide) {
    struct Case {
        int file;
        int endIndex;
        const char* blockPath;
        V events;
        const char* window;
    };
    // File 1 alone gives ending 1 and sends a picture; files 0 and 3 stand for the other road,
    // with ending 2 and no event.
    const Case cases[] = {
        {1, 1, "End/10001", {"EndCG CG1-1"}, "ZUIWinEnding"},
        {0, 2, "End/10004", {}, "ZUIWinDialogueMain"},
        {3, 2, "End/10004", {}, "ZUIWinDialogueMain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Reset so that the 0 expected before the wait ends is not the previous round's result.
        Temp().EndIndex = 0;
        ClearNotes();
        ShowWin("ZUIWinIdentification");
        EXPECT_EQ(SoundsPlayed(), V{"fast"});
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(Label(j), data->Config->TbChara.DataList()[static_cast<std::size_t>(j)]->Name + "_file");
            EXPECT_EQ(At(File(j))->LocalScale().x, 1.0f);
        }
        ClearNotes();
        ClickAt(File(c.file));
        EXPECT_EQ(SoundsPlayed(), (V{"mouseselect", "paper"}));  // the pointer came over it
        EXPECT_TRUE(ui->IsBlocked());
        // The shrink takes 2 TD; then the window hides and the wait of 0.5 s begins.
        int frames = 0;
        // The comma expression counts a frame and yields false, so the wait goes on until the
        // scale is down to about 0.001.
        ASSERT_TRUE(RunUntil([&] { return At(File(c.file))->LocalScale().x <= 0.0011f || (++frames, false); }));
        // With a TweenDuration of 0.3 s this is 36 frames, give or take 2.
        EXPECT_NEAR(frames, 2 * ui->TweenDuration * 60, 2);
        // The window's own fade-out follows under the window manager's block.
        EXPECT_TRUE(ui->IsBlocked());
        // About 27 of the 30 frames of the wait pass here without effect; the 6 frames below carry
        // it over the end.
        Frames(static_cast<int>((0.5 - 0.05) * 60));
        EXPECT_EQ(Temp().EndIndex, 0);
        EXPECT_EQ(events, V{});
        Frames(6);
        EXPECT_EQ(Temp().EndIndex, c.endIndex);
        EXPECT_EQ(moxly::ZMgrDialogue::Instance().BlockPathToOpen.value_or(""), c.blockPath);
        EXPECT_EQ(events, c.events);
        // The next window is asked for by its class (absent here, which the manager reports).
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.window));
        EXPECT_FALSE(Shown("ZUIWinIdentification"));
        Settle();
    }
}

TEST_F(ZUIWinIdentificationTest, TheRecordsOpenAboveAndHoveringAFileSounds) {
    ShowWin("ZUIWinIdentification");
    ClearNotes();
    input.PointerMove(ScreenOf(File(2)));
    Frames(1);
    EXPECT_EQ(SoundsPlayed(), V{"mouseselect"});
    ClickAt(Id + "BtnRecord");
    Settle();
    EXPECT_TRUE(Shown("ZUIWinRecord"));
    EXPECT_TRUE(Shown("ZUIWinIdentification"));
    EXPECT_EQ(Errors(), V{});
}

}  // namespace game_test
