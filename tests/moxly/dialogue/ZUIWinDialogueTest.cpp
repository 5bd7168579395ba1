/*
 * Drives a dialogue window through whole conversations and checks what the player would see: typed
 * text, commands fired at character positions, jumps between blocks and files, and how the window
 * closes or reports errors. The tests open a path such as "Lines/1", a file name and a block
 * number, then step frames or call Next and read the outcome from three places: the window's DData
 * state, the recorded controller calls and the log. Controller calls, log and window counters add
 * up within a test, so loops over several paths depend on their being reset between paths. Many
 * tests need two Next calls, because the first finishes a line that is still typing and the second
 * advances.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "DialogueFixture.h"

using dialogue_test::DialogueFixture;
using engine::LogLevel;
using Strings = std::vector<std::string>;

namespace {

class ZUIWinDialogueTest : public DialogueFixture {
protected:
    // Gives the tests the window's own limit, so that the number of frames run in
    // ACommandOnlyLoopThatWaitsGoesOn follows the limit when it changes.
    static int MaxAutoSteps() { return moxly::ZUIWinDialogue::MaxAutoSteps; }
};

}  // namespace

// Pins the typing rhythm at 60 frames a second. The first character is due on frame 4 and each
// further one 3 or 4 frames later, so the tenth comes on frame 4 + 9 * 4 = 40 at the latest, which
// is why the loop runs 40 frames.
TEST_F(ZUIWinDialogueTest, TextLineIsSetUpHiddenThenRevealedEveryFewFrames) {
    Open("Lines/1");
    EXPECT_EQ(Shown(), "ABCDEFGHIJ");
    EXPECT_EQ(win->DData->DContentRealLen, 10);
    EXPECT_EQ(RevealIndex(), 0);
    EXPECT_EQ(win->setLineCalls, 1);
    EXPECT_TRUE(speaker->GetNode().ActiveSelf());
    EXPECT_EQ(speaker->GetText(), "Mox");
    EXPECT_FALSE(arrow->ActiveSelf());
    // The set-up frame has ended: every character is hidden and the text is at full scale.
    EXPECT_EQ(CharAlpha(0), 0.0f);
    EXPECT_EQ(CharAlpha(9), 0.0f);
    EXPECT_EQ(win->TxtContentNow->GetNode().LocalScale().x, 1.0f);

    std::vector<int> revealedAt;
    for (int frame = 1; frame <= 40; ++frame) {
        int before = RevealIndex();
        scene.Frame(1.0 / 60.0);
        int after = RevealIndex();
        // An assertion that stops the test, because revealedAt stores one frame number for each
        // advancing frame and would miscount if a frame revealed two characters.
        ASSERT_LE(after - before, 1) << "more than one character in frame " << frame;
        if (after > before) revealedAt.push_back(frame);
    }
    ASSERT_EQ(revealedAt.size(), 10u);
    EXPECT_EQ(revealedAt[0], 4);
    for (std::size_t i = 1; i < revealedAt.size(); ++i) {
        // The gap may be 3 or 4 because the typing interval need not be a whole number of frames;
        // a fixed gap would make the test depend on rounding.
        int gap = revealedAt[i] - revealedAt[i - 1];
        EXPECT_TRUE(gap == 3 || gap == 4) << "gap " << gap << " before character " << i;
    }
    // Finished when the last character has faded in.
    EXPECT_EQ(win->lineOverCalls, 0);
    ASSERT_TRUE(RunUntil([&] { return win->lineOverCalls == 1; }, 30));
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_EQ(CharAlpha(9), 1.0f);
}

// A 0.2 s frame lasts as long as 12 normal frames, time enough for about three characters at the
// usual pace. Still one character appears per frame, so a stutter slows the typing down instead of
// making text jump in.
TEST_F(ZUIWinDialogueTest, LongFramesRevealOneCharacterEach) {
    Open("Lines/1");
    for (int k = 1; k <= 10; ++k) {
        scene.Frame(0.2);
        EXPECT_EQ(RevealIndex(), k);
    }
}

// Each command carries the number of revealed characters at which it runs. Position 0 runs while
// the line is set up, before any typing, and two commands at the same position keep their order,
// as "two" and "two-b" show.
TEST_F(ZUIWinDialogueTest, CommandsRunAtTheirPositions) {
    Open("Lines/2");
    EXPECT_EQ(ctrl->Names(), (Strings{"zero"}));
    EXPECT_EQ(ctrl->calls[0].contentIndex, 0);
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 2; }));
    EXPECT_EQ(ctrl->Names(), (Strings{"zero", "two", "two-b"}));
    EXPECT_EQ(ctrl->calls[1].contentIndex, 2);
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 5; }));
    EXPECT_EQ(ctrl->Names(), (Strings{"zero", "two", "two-b", "five"}));
    ASSERT_TRUE(RunUntil([&] { return win->lineOverCalls == 1; }));
    // Positions no character reaches run at the finish, in ascending order.
    EXPECT_EQ(ctrl->Names(), (Strings{"zero", "two", "two-b", "five", "neg", "beyond"}));
    // Commands leave the pending list once they have run, so a finished line has none left that
    // could run twice.
    EXPECT_TRUE(win->DData->DCodes.empty());
}

// Positions count visible characters: "ab c" has 4 with its space, and the command fires when the
// third of them is revealed, wherever the markup stands in the raw text.
TEST_F(ZUIWinDialogueTest, MarkupDoesNotCountAsCharacters) {
    Open("Lines/7");
    EXPECT_EQ(win->DData->DContentRealLen, 4);  // "ab c"
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 3; }));
    EXPECT_EQ(ctrl->Names(), (Strings{"three"}));
}

TEST_F(ZUIWinDialogueTest, NextFinishesAnUnfinishedLineThenAdvances) {
    Open("Lines/2");
    // Eight frames are enough for two characters, on frame 4 and on frame 7 or 8, so the commands
    // at position 2 have already run. The order expected below relies on this: with fewer frames
    // "neg" would come before "two".
    Frames(8);
    ASSERT_LT(RevealIndex(), 5);
    win->Next();
    EXPECT_EQ(RevealIndex(), 5);
    EXPECT_EQ(CharAlpha(4), 1.0f);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_EQ(win->lineOverCalls, 1);
    // What no character reached yet runs in position order.
    EXPECT_EQ(ctrl->Names(), (Strings{"zero", "two", "two-b", "neg", "five", "beyond"}));
    win->Next();  // no further line: the window closes
    EXPECT_EQ(win->overCalls, 1);
    // Closing takes some frames, so the result of the wait is not used; the checks after it fail
    // if the window is still up when the wait gives up.
    RunUntil([&] { return !WindowShown(); });
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(ui->BlockDepth(), 0);
}

TEST_F(ZUIWinDialogueTest, NextWhileTheLastCharacterFadesFinishesTheLine) {
    Open("Lines/1");
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 10; }));
    ASSERT_EQ(win->lineOverCalls, 0);
    win->Next();
    EXPECT_EQ(win->lineOverCalls, 1);
    EXPECT_EQ(CharAlpha(9), 1.0f);
    EXPECT_EQ(win->DData->DIndex, 0);
    win->Next();
    EXPECT_EQ(win->DData->DIndex, 1);
    EXPECT_EQ(Shown(), "second");
    EXPECT_FALSE(speaker->GetNode().ActiveSelf());  // no name on this line
}

TEST_F(ZUIWinDialogueTest, BlankAndNullLinesRunTheirCommandsAndMoveOn) {
    Open("Lines/3");
    EXPECT_EQ(Shown(), "first");
    Advance();
    // The blank line: position 0 first, then the others in ascending order; then "null"
    // clears the box and runs its command; both advance by themselves.
    EXPECT_EQ(ctrl->Names(), (Strings{"b0", "bneg", "b3", "n0"}));
    EXPECT_EQ(win->DData->DIndex, 3);
    EXPECT_EQ(Shown(), "second");
    // Content without a value is kept apart from blank text in the loaded block, since the two
    // kinds of line treat the box differently.
    EXPECT_EQ(win->DData->DFileBlocks->at(3)[2].Content, std::nullopt);
}

TEST_F(ZUIWinDialogueTest, ACommandOnlyFirstLineAdvancesWithoutInput) {
    Open("Lines/5");
    EXPECT_EQ(ctrl->Names(), (Strings{"first"}));
    EXPECT_EQ(win->DData->DIndex, 1);
    EXPECT_EQ(Shown(), "after");
}

// A waiting command at position 0 stops both the commands behind it and the typing. The command
// behind it moves to DCodesLater and runs at the release, before the first character appears.
TEST_F(ZUIWinDialogueTest, AWaitHoldsTheLineUntilReleased) {
    Open("Lines/4");
    EXPECT_EQ(ctrl->Names(), (Strings{"wait"}));
    EXPECT_TRUE(ctrl->calls[0].wait);
    EXPECT_TRUE(win->DData->DCodeWaiting);
    ASSERT_EQ(win->DData->DCodesLater.size(), 1u);
    Frames(60);
    EXPECT_EQ(RevealIndex(), 0);

    moxly::ZConfigDialogueCode release;
    // The flag alone makes this a release; the other members keep their defaults, and the same
    // call without the flag has no effect further down.
    release.IsWait = true;
    win->ExecuteCodesTryContinue(release);
    EXPECT_FALSE(win->DData->DCodeWaiting);
    EXPECT_EQ(ctrl->Names(), (Strings{"wait", "queued"}));
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() == 1; }));
    EXPECT_EQ(ctrl->Names(), (Strings{"wait", "queued", "one"}));

    // A release that is not a waiting command does nothing; one while nothing holds is harmless.
    win->ExecuteCodesTryContinue(moxly::ZConfigDialogueCode{});
    win->ExecuteCodesTryContinue(release);
    EXPECT_FALSE(win->DData->DCodeWaiting);
}

// Two separate conditions can stop an advance: the window's own nextAvailable and a command that
// is still being waited for. The line is finished first, so that each later Next is a real attempt
// to advance and not just the end of the typing.
TEST_F(ZUIWinDialogueTest, NextDoesNotAdvanceWhileHeldOrVetoed) {
    Open("Lines/1");
    win->Next();  // finish
    win->nextAvailable = false;
    win->Next();
    EXPECT_EQ(win->DData->DIndex, 0);
    win->nextAvailable = true;
    win->DData->DCodeWaiting = true;
    win->Next();
    EXPECT_EQ(win->DData->DIndex, 0);
    win->DData->DCodeWaiting = false;
    win->Next();
    EXPECT_EQ(win->DData->DIndex, 1);
}

// The fast key does one step per frame: the first frame after the block is lifted finishes the
// line, and the next one advances. While the block is up the key is ignored, yet characters keep
// appearing.
TEST_F(ZUIWinDialogueTest, FastKeyFinishesThenAdvancesButNotUnderTheBlock) {
    Open("Lines/1");
    ui->BlockShow();
    win->fast = true;
    ASSERT_TRUE(RunUntil([&] { return RevealIndex() >= 1; }, 10));  // typing goes on
    EXPECT_EQ(win->lineOverCalls, 0);
    ui->BlockHide();
    scene.Frame(Frame60);
    EXPECT_EQ(win->lineOverCalls, 1);
    EXPECT_EQ(RevealIndex(), 10);
    scene.Frame(Frame60);
    EXPECT_EQ(win->DData->DIndex, 1);
    EXPECT_EQ(Shown(), "second");
}

TEST_F(ZUIWinDialogueTest, NoTypingWithoutFocus) {
    Open("Lines/1");
    // Typing depends on the canvas group being interactable, so 30 frames, far more than the 4 the
    // first character needs, reveal nothing.
    win->CGroup->interactable = false;
    Frames(30);
    EXPECT_EQ(RevealIndex(), 0);
}

TEST_F(ZUIWinDialogueTest, JumpsGoWhereTheTargetSays) {
    // One row per kind of jump target: the path to open, how many Advance calls to make, and the
    // file, block, line and text expected after them.
    struct Case {
        std::string path;
        int advances;
        std::string file;
        int id;
        int index;
        std::string shown;
        std::string error;  // fragment of the one error expected, empty: none
    };
    const std::vector<Case> cases = {
        {"Jump/1", 1, "Other", 5, 0, "other five", ""},
        {"Jump/2", 1, "Jump", 2, 2, "c", ""},
        {"Jump/3", 2, "Jump", 3, 0, "a", ""},  // 10002 is line 0 of this block, not block 10002
        {"Jump/4", 1, "Jump", 4, 0, "a", ""},
        {"Jump/6", 1, "Jump", 6, 1, "b", "\"oops\""},
        {"Jump/7", 1, "Jump", 8, 0, "eight", ""},
        {"Jump/10", 1, "Jump", 9, 0, "nine", ""},
        {"Jump/11", 1, "Jump", 11, 1, "b", "boolean"},
        {"Jump/12", 1, "Jump", 12, 1, "b", "nosuch"},
        {"Jump/13", 1, "Jump", 13, 1, "b", "Jump/13"},
        {"Jump/18", 1, "Jump", 18, 1, "b", "\"Jump/x\""},
        {"Jump/21", 1, "Other", 8, 0, "other eight", ""},
        {"Jump/22", 2, "Jump", 22, 2, "c", ""},
        {"Jump/23", 0, "Jump", 23, 3, "text", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The rows share one window, controller and log, so what the row before left behind would
        // spoil the counts.
        ctrl->calls.clear();
        log.Clear();
        Open(c.path);
        for (int i = 0; i < c.advances; ++i) Advance();
        EXPECT_TRUE(WindowShown());
        EXPECT_EQ(win->DData->DFile, c.file);
        EXPECT_EQ(win->DData->DID, c.id);
        EXPECT_EQ(win->DData->DIndex, c.index);
        EXPECT_EQ(Shown(), c.shown);
        // The line shown again by a jump to 0 sets its jump again.
        EXPECT_EQ(win->DData->DNextInfo.has_value(), c.path == "Jump/4");
        if (c.error.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        }
        // A later advance does not fail again.
        log.Clear();
        // Called twice because the first call may do no more than finish the typing; the second
        // then leaves the line, which would bring out a jump that was still set.
        win->Next();
        win->Next();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
        Close();
    }
    ctrl->calls.clear();
    Open("Jump/4");
    Advance();
    EXPECT_EQ(ctrl->Names(), (Strings{"again", "again"}));  // the same line shown again runs again
}

// A label that does not exist ends the conversation, unlike the unusable targets in the table
// above, which fall through to the next line. DIndex -1 marks that no line is current.
TEST_F(ZUIWinDialogueTest, AJumpToAMissingLabelClosesTheWindow) {
    Open("Jump/5");
    Advance();
    EXPECT_EQ(win->DData->DIndex, -1);
    EXPECT_EQ(win->overCalls, 1);
    RunUntil([&] { return !WindowShown(); });
    EXPECT_FALSE(WindowShown());
}

// A chain of lines with commands but no text would go round forever without input. The window has
// to stop it, log an error and close, leaving no input block behind.
TEST_F(ZUIWinDialogueTest, CommandOnlyJumpLoopsStopWithAnError) {
    // LoopA and LoopB jump to each other: every step loads a file, so nothing nests.
    for (std::string path : {"Jump/14", "Jump/15", "Jump/16", "LoopA/1"}) {
        SCOPED_TRACE(path);
        ShowUntilClosed(path);
        EXPECT_EQ(win->overCalls, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "command-only lines"));
        EXPECT_FALSE(WindowShown());
        EXPECT_EQ(ui->BlockDepth(), 0);
    }
}

TEST_F(ZUIWinDialogueTest, ACommandOnlyLoopThatWaitsGoesOn) {
    Open("Jump/25");  // waits a moment on every pass
    // Runs twice as many frames as the limit allows steps, so that a loop which pauses on each
    // pass can show that it is not mistaken for a runaway one.
    Frames(2 * ZUIWinDialogueTest::MaxAutoSteps());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(win->overCalls, 0);
}

// Opens a good first file and then advances into one that cannot be loaded. The old file's name
// and blocks must be gone afterwards, or a block with the wanted number could be shown from the
// wrong file.
TEST_F(ZUIWinDialogueTest, AFailedLoadReportsAndLeavesNoOldBlocks) {
    for (std::string path : {"Jump/19", "Jump/20", "Jump/24"}) {
        SCOPED_TRACE(path);
        log.Clear();
        win->overCalls = 0;
        Open(path);
        Advance();
        RunUntil([&] { return !ui->IsBlocked(); });
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
        ASSERT_TRUE(ui->MsgData().has_value());
        // rfind with start 0 can match at the very beginning alone, so a result of 0 means the
        // message starts with this text. Absent content becomes an empty string and fails the
        // check without throwing.
        EXPECT_EQ(ui->MsgData()->Content.value_or("").rfind("载入对话块失败:", 0), 0u);
        EXPECT_TRUE(ui->MsgData()->NoCancel);
        EXPECT_FALSE(win->DData->DFile);
        EXPECT_FALSE(win->DData->DFileOld);
        // The first file has a block 8 too; it must not stand in for the failed one.
        EXPECT_FALSE(win->DData->DFileBlocks);
        EXPECT_EQ(win->overCalls, 1);
        RunUntil([&] { return !WindowShown(); });
        EXPECT_EQ(ui->BlockDepth(), 0);
    }
}

// The first load fails here, so there is no earlier dialogue to drop: an unknown file, and the
// files "Dup" and "Broken", must each give one error and one close.
TEST_F(ZUIWinDialogueTest, AFailedFirstLoadClosesTheWindow) {
    for (std::string path : {"Missing/1", "Dup/8", "Broken/8"}) {
        SCOPED_TRACE(path);
        ShowUntilClosed(path);
        EXPECT_EQ(win->overCalls, 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
        EXPECT_FALSE(WindowShown());
        EXPECT_EQ(ui->BlockDepth(), 0);
    }
}

TEST_F(ZUIWinDialogueTest, NextWhileTheFileLoadsDoesNothing) {
    Open("Jump/21");
    // The arrow shows that the line is finished, so the Next below starts the jump and does not
    // merely end the typing.
    RunUntil([&] { return arrow->ActiveSelf(); });
    win->Next();  // begins loading Other
    ASSERT_TRUE(ui->IsBlocked());
    // Taken while the load is running, so that the ignored calls can be told from the one set-up
    // the loaded line makes. Had they been queued, setLineCalls would rise by more than 1 or
    // DIndex would pass 0.
    int setUps = win->setLineCalls;
    int index = win->DData->DIndex;
    win->Next();
    win->Next();
    EXPECT_EQ(win->DData->DIndex, index);
    RunUntil([&] { return !ui->IsBlocked(); });
    EXPECT_EQ(Shown(), "other eight");
    EXPECT_EQ(win->setLineCalls, setUps + 1);
    EXPECT_EQ(win->DData->DIndex, 0);
}

// A command text that cannot be read costs its own line and no more: nothing of it runs or shows,
// the error names file, block and line, and a single Next moves on to the following line.
TEST_F(ZUIWinDialogueTest, AMalformedCommandTextIsReportedWithItsPlace) {
    Open("Lines/6");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Errors();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lines/6 line 0"));
    EXPECT_TRUE(ctrl->calls.empty());
    EXPECT_EQ(Shown(), "");  // the line was not set up
    win->Next();
    EXPECT_EQ(Shown(), "next");
}

TEST_F(ZUIWinDialogueTest, ShowingAgainStartsAfresh) {
    Open("Lines/1");
    win->Next();
    win->Next();
    ASSERT_EQ(win->DData->DIndex, 1);
    // Holds on to the old state past Close, to check that closing cleared its DFileOld and that
    // the next showing made another state.
    auto first = win->DData;
    Close();
    EXPECT_FALSE(first->DFileOld);
    Open("Lines/1");
    EXPECT_NE(win->DData, first);
    EXPECT_EQ(win->DData->DIndex, 0);
    EXPECT_EQ(Shown(), "ABCDEFGHIJ");
}

// The line has 10 characters but the new element has just 2, so the reveal passes the end of the
// element's text eight times. It must still count to 10 and finish the line.
TEST_F(ZUIWinDialogueTest, ATextElementSwappedMidLineIsNotReadPastItsEnd) {
    Open("Lines/1");
    auto other = engine::Node::Create("Other", &win->GetNode());
    other->SetSizeDelta({400, 60});
    auto shorter = other->AddComponent<engine::Text>();
    shorter->SetText("ab");
    win->TxtContentNow = shorter;
    ASSERT_TRUE(RunUntil([&] { return win->lineOverCalls == 1; }));
    EXPECT_EQ(RevealIndex(), 10);
}

TEST_F(ZUIWinDialogueTest, EachTextLineLooksItsBoxUpAgain) {
    Open("Lines/3");
    win->Next();
    // A new box without an arrow: the text moves there; the arrow and speaker found before stay.
    auto box2 = engine::Node::Create("Box2", &win->GetNode());
    auto text2 = engine::Node::Create("Text", box2.Get());
    auto content2 = engine::Node::Create("Content", text2.Get());
    content2->SetSizeDelta({1200, 300});
    auto text2Content = content2->AddComponent<engine::Text>();
    win->Box = box2;
    win->Next();  // through the blank and "null" lines to "second"
    EXPECT_EQ(win->TxtContentNow, text2Content);
    EXPECT_EQ(text2Content->GetText(), "second");
    // The count is 2 for "first" and "second"; the blank and null lines between them do not count
    // as finished text lines.
    ASSERT_TRUE(RunUntil([&] { return win->lineOverCalls == 2; }));
    EXPECT_TRUE(arrow->ActiveSelf());
    // No box at all: every lookup fails and the widgets stay as they were.
    win->Box = nullptr;
    win->Next();
    EXPECT_EQ(win->overCalls, 1);
    EXPECT_EQ(win->TxtContentNow, text2Content);
}

TEST_F(ZUIWinDialogueTest, ShowingAShownWindowKeepsItsDialogue) {
    Open("Lines/1");
    auto state = win->DData;
    ui->WinShow<dialogue_test::TestDialogueWin>(win);
    RunUntil([&] { return !ui->IsBlocked(); });
    // No new state; the end of the fade-in finished the running line.
    EXPECT_EQ(win->DData, state);
    EXPECT_EQ(win->lineOverCalls, 1);
    EXPECT_EQ(RevealIndex(), 10);
}

TEST_F(ZUIWinDialogueTest, ALineBoxMissingAPartLogsWhichOne) {
    struct Case {
        std::vector<std::string> parts;  // what the box holds, below it
        std::string missing;             // the path named in the error; empty: nothing logged
    };
    // The parts are looked up in the order Text, Content, ArrowNext, Speaker. Each row adds the
    // next part, so the error moves on to the first one that is still absent.
    const std::vector<Case> cases = {
        {{}, "\"Text\""},
        {{"Text"}, "\"Content\""},
        {{"Text", "Text/Content"}, "\"ArrowNext\""},
        {{"Text", "Text/Content", "Text/ArrowNext"}, "\"Speaker\""},
        {{"Text", "Text/Content", "Text/ArrowNext", "Text/Speaker"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        auto box = engine::Node::Create("Box2", &win->GetNode());
        for (const auto& part : c.parts) {
            // Splits a path at its last slash: "Text/Content" gives parent "Text" and name
            // "Content", while "Text" has no slash and goes directly into the box. A parent has to
            // be listed before its children, because Find looks among nodes already made.
            auto slash = part.rfind('/');
            engine::Ref<engine::Node> parent = slash == std::string::npos ? box : box->Find(part.substr(0, slash));
            auto node = engine::Node::Create(slash == std::string::npos ? part : part.substr(slash + 1), parent.Get());
            if (part == "Text/Content") {
                node->SetSizeDelta({1200, 300});
                node->AddComponent<engine::Text>();
            }
        }
        win->Box = box;
        log.Clear();
        Open("Lines/1");
        if (c.missing.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors();
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "TestDialogueWin: no child " + c.missing + " under Canvas/Win/Box2")) << Errors();
        }
        Close();
    }
    // No line box at all, as before a window has made one, is no fault.
    win->Box = nullptr;
    log.Clear();
    Open("Lines/1");
    EXPECT_FALSE(log.Contains("line box")) << Errors();
}

// The dialogue state is created by the first showing, so before it each of these calls must throw
// an error that names the window class and the cause.
TEST_F(ZUIWinDialogueTest, OperationsBeforeTheFirstShowingFailClearly) {
    ASSERT_FALSE(win->DData);
    moxly::ZConfigDialogueCode wait = dialogue_test::WaitCode();
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Next", [&] { win->Next(); }},
        {"ExecuteCodesTryWait", [&] { win->ExecuteCodesTryWait(wait); }},
        {"ExecuteCodesTryContinue", [&] { win->ExecuteCodesTryContinue(wait); }},
        {"HoldLine", [&] { win->HoldLine(wait); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached when the call returns normally, which has to count as a failure because the
            // catch block would then be skipped.
            ADD_FAILURE() << "no error";
        } catch (const engine::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), "TestDialogueWin has no dialogue state: it was never shown");
        }
    }
}
