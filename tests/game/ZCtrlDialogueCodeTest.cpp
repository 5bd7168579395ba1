/*
 * Runs the game's dialogue commands from small scripted blocks and checks what each leaves behind.
 * A test prepares the save and visit records, calls Run with a block number and then reads the
 * records, windows, bus events, logged errors and the window's dialogue data. Tests that run
 * several blocks call CloseAll in between, and clear the events or the log where they compare them
 * exactly. Commands that fade or shake leave a tween in DTweens, which is followed by stepping
 * frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StandInFixture.h"
#include "engine/core/Random.h"
#include "engine/storage/Files.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game_test {

using V = std::vector<std::string>;

class ZCtrlDialogueCodeTest : public StandInFixture {
protected:
    ZCtrlDialogueCodeTest() { NewGame(); }

    // win has no dialogue data before its first block, which counts as not waiting.
    bool Waiting() const { return win->DData && win->DData->DCodeWaiting; }
    // Valid only after a Run, since it reads DData directly. An unset jump reads as an empty
    // string, which the tables use for "no jump".
    std::string Jump() const { return win->DData->DNextInfo.value_or(""); }
    std::string PathToOpen() const { return dialogue->BlockPathToOpen.value_or(""); }
    bool Shown(const engine::Ref<StandInWin>& w) const { return w->GetNode().ActiveSelf(); }
};

TEST_F(ZCtrlDialogueCodeTest, WinShowsAndHidesTheNamedWindows) {
    struct Case {
        int block;
        engine::Ref<StandInWin> window;
        std::string pathToOpen;  // what the window finds in the mailbox
    };
    // "Main", "Title" and "Identification" leave the block path the dialogue was opened at.
    const std::vector<Case> shows{
        {1, main, "Cmd/1"},           {2, dmain, "Start/10005"}, {4, title, "Cmd/4"},
        {5, identification, "Cmd/5"}, {6, ending, "End/10006"},
    };
    for (const auto& c : shows) {
        SCOPED_TRACE("block " + std::to_string(c.block));
        CloseAll();
        Run(c.block);
        EXPECT_TRUE(Shown(c.window));
        EXPECT_EQ(PathToOpen(), c.pathToOpen);
        EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    }
    // Blocks 7 and 8 hide a window, so it is shown first to give the command something to do. The
    // 30 frames, half a second, let each transition finish.
    for (const auto& [block, window] : {std::pair{7, ending}, std::pair{8, endTalk}}) {
        SCOPED_TRACE("block " + std::to_string(block));
        CloseAll();
        ui->WinShow<moxly::ZUIWin>(window);
        Frames(30);
        Run(block);
        Frames(30);
        EXPECT_FALSE(Shown(window));
    }
}

TEST_F(ZCtrlDialogueCodeTest, UnknownWindowNamesAndCommandsDoNothing) {
    ui->WinShow<moxly::ZUIWin>(main);
    Frames(30);
    events.clear();
    Run(9);  // win hide Main, win show Nope, win open Main, nothing at all
    Frames(30);
    EXPECT_TRUE(Shown(main));
    // Counts calls of Show. The one is the test's own: a hide followed by a new show would leave
    // the window active too, but with a count of 2.
    EXPECT_EQ(Shows(main), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ZCtrlDialogueCodeTest, AWindowThatIsNotThereIsLoggedAndTheDialogueGoesOn) {
    // Leaves win as the single window in the list, so the command in block 1 cannot find its
    // target.
    ui->InitWin({engine::Ref<moxly::ZUIWin>(win)});
    Run(1);
    // The going on is checked inside Run, which asserts that the line came up in spite of the
    // error.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("no registered window of class ZUIWinMain"), std::string::npos);
}

TEST_F(ZCtrlDialogueCodeTest, TheInterludeSavesShowsItsTipAndOpensTheBlock) {
    game->DInters = {"Inter/10001", "Inter/10002"};
    // A fixed seed makes the draws repeat from run to run. The check below accepts either block,
    // so it does not rest on which one this seed gives.
    engine::Random::Seed(11);
    Run(3);
    const auto& x = Persist().BlockPath;
    ASSERT_TRUE(x.has_value());
    EXPECT_TRUE(*x == "Inter/10001" || *x == "Inter/10002") << *x;
    EXPECT_EQ(PathToOpen(), *x);
    // The tip is told before the block path changes.
    EXPECT_EQ(pathAtTipsShow, "Cmd/3");
    EXPECT_EQ(events, (V{"DTipsShow Start/11007"}));
    EXPECT_TRUE(Shown(dmain));
    EXPECT_TRUE(engine::Files::Exists(data->PathPersist(0)));

    // Both interludes come up over many draws.
    std::set<std::string> seen;
    // If both blocks are equally likely, 40 draws miss one of them with a chance of 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        CloseAll();
        Run(3);
        seen.insert(Persist().BlockPath.value_or(""));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Inter/10001", "Inter/10002"}));
}

TEST_F(ZCtrlDialogueCodeTest, AnInterludeWithNoBlocksChangesNothing) {
    game->DInters.clear();
    // With nothing to draw from, the command has to stop before its first effect: no path, no save
    // file, no tip and no window, just one logged error.
    Run(3);
    EXPECT_FALSE(Persist().BlockPath.has_value());
    EXPECT_FALSE(engine::Files::Exists(data->PathPersist(0)));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Shown(dmain));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ZCtrlDialogueCodeTest, HpIsClampedWithTheSoundAndTheJumpWhenItRunsOut) {
    struct Case {
        int hp;
        int block;
        int after;
        bool hit;
        std::string jump;
    };
    // The sound follows the change and the jump follows the result. From 3, a change of -10 stops
    // at 0, plays the hit and jumps; at 0, a change of 0 is silent but still jumps. From 2, +10
    // stops at the upper limit of 6.
    const std::vector<Case> cases{
        {3, 12, 0, true, "End/10011"},  // -10
        {0, 13, 0, false, "End/10011"},  // 0 at 0
        {2, 14, 6, false, ""},  // +10
        {6, 15, 6, false, ""},  // the largest change does not overflow
        {1, 16, 0, true, "End/10011"},  // the smallest either
        {0, 17, 0, true, "End/10011"},  // a loss at 0 still hurts
        {4, 17, 3, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + " block " + std::to_string(c.block));
        CloseAll();
        // SoundsPlayed reads the log, so the sounds of the case before have to go.
        log.Clear();
        events.clear();
        Persist().HP = c.hp;
        Run(c.block);
        EXPECT_EQ(Persist().HP, c.after);
        // Sent once per command even when the value stays as it was, as with 6 at the limit.
        EXPECT_EQ(events, V{"MainHPRefresh"});
        EXPECT_EQ(SoundsPlayed(), c.hit ? V{"hit"} : V{});
        EXPECT_EQ(Jump(), c.jump);
    }
}

TEST_F(ZCtrlDialogueCodeTest, CharaStartsANewVisitRecord) {
    // Each field gets a value that a new visit must not have, so a field the command leaves alone
    // fails its check. TarotCount is set to 0 because a new visit starts it at 2.
    Temp().TarotCount = 0;
    Temp().TarotOrder = {"Lily1-1"};
    Temp().TarotAnswered.Add("Lily1-1");
    Temp().KeywordCount = {2, 3};
    Temp().ProductID = 3;
    Temp().ProductInfo = "old";
    Temp().ProductEnsure = -1;
    Temp().EndIndex = 2;
    Persist().CharaList = {"Tom"};
    Run(20);
    const auto& t = Temp();
    EXPECT_EQ(t.CharaNow, std::optional<std::string>("Lily"));
    EXPECT_EQ(t.TarotCount, 2);
    EXPECT_TRUE(t.TarotOrder.empty());
    EXPECT_TRUE(t.TarotAnswered.Empty());
    EXPECT_EQ(t.KeywordCount.x, 0);
    EXPECT_EQ(t.KeywordCount.y, 0);
    EXPECT_EQ(t.ProductID, 0);
    EXPECT_FALSE(t.ProductInfo.has_value());
    EXPECT_EQ(t.ProductEnsure, 0);
    EXPECT_EQ(t.EndIndex, 0);
    // The list belongs to the save and grows from visit to visit: "Tom" stays and "Lily" is added
    // at the end.
    EXPECT_EQ(Persist().CharaList, (V{"Tom", "Lily"}));
}

TEST_F(ZCtrlDialogueCodeTest, ClueMarksOnlyNewCluesAsNew) {
    Run(21);
    // The first grant enters both sets: ClueSet keeps the clue for good, while ClueSetNew marks it
    // as not seen yet.
    EXPECT_TRUE(Persist().ClueSet.Contains("C1"));
    EXPECT_TRUE(Persist().ClueSetNew.Contains("C1"));
    EXPECT_EQ(events, V{"MainClueRefresh"});

    // Seen since: the second grant does not make it new again, and still tells the screen.
    Persist().ClueSetNew.Clear();
    CloseAll();
    events.clear();
    Run(21);
    EXPECT_TRUE(Persist().ClueSet.Contains("C1"));
    EXPECT_FALSE(Persist().ClueSetNew.Contains("C1"));
    EXPECT_EQ(events, V{"MainClueRefresh"});
}

TEST_F(ZCtrlDialogueCodeTest, KeywordTellsTheCount) {
    Run(22);
    EXPECT_EQ(events, V{"TalkKeywordRefresh 4"});
}

TEST_F(ZCtrlDialogueCodeTest, ProductAndLinkTipsFollowTheStoryFlags) {
    struct Case {
        int block;
        std::vector<std::string> flags;
        std::vector<std::string> events;
    };
    // The product tip depends on isMake, and MakeAlertRefresh comes either way. The link tip looks
    // at isKeyword1 first: without it 11005, with it alone 11006, with both flags none. That is
    // why isKeyword2 alone still gives 11005.
    const std::vector<Case> cases{
        {23, {}, {"DTipsShow Start/11004", "MakeAlertRefresh"}},
        {23, {"isMake"}, {"MakeAlertRefresh"}},
        {23, {"isKeyword1", "isKeyword2"}, {"DTipsShow Start/11004", "MakeAlertRefresh"}},
        {24, {}, {"DTipsShow Start/11005"}},
        {24, {"isKeyword1"}, {"DTipsShow Start/11006"}},
        {24, {"isKeyword1", "isKeyword2"}, {}},
        {24, {"isKeyword2"}, {"DTipsShow Start/11005"}},
        {24, {"isMake"}, {"DTipsShow Start/11005"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block) + " flags " + std::to_string(c.flags.size()));
        CloseAll();
        NewGame();
        // The links live in ctrl and not in the records NewGame replaces. Left in place, the id
        // from the case before would make block 24 fail as a repeated link.
        ctrl->LinkDict.clear();
        for (const auto& f : c.flags) Persist().Flags.Add(f);
        events.clear();
        Run(c.block);
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    }
    EXPECT_EQ(Temp().ProductID, 0);  // the last cases were links
    CloseAll();
    Run(23);
    EXPECT_EQ(Temp().ProductID, 3);
    EXPECT_EQ(Temp().ProductInfo, std::optional<std::string>("a rose that never wilts"));
}

TEST_F(ZCtrlDialogueCodeTest, ALinkIdKeepsItsFirstPath) {
    Run(25);
    // The second link of the block reuses id 1. It is refused with an error and does not overwrite
    // the stored path.
    EXPECT_EQ(ctrl->LinkDict, (std::map<std::int32_t, std::string>{{1, "Lily1/10020"}}));
    // The tip comes for the first link only; the second fails before it.
    EXPECT_EQ(events, V{"DTipsShow Start/11005"});
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ZCtrlDialogueCodeTest, LinksCanBeParkedAndGivenBack) {
    const std::map<std::int32_t, std::string> a{{1, "A/1"}}, b{{2, "B/2"}};
    ctrl->LinkDict = a;
    Run(26);  // linkhide
    EXPECT_TRUE(ctrl->LinkDict.empty());
    EXPECT_EQ(ctrl->LinkDictPre, a);
    ctrl->LinkDict = b;
    CloseAll();
    Run(26);  // linkhide again: the links parked first are lost
    // Parking replaces the parked set as a whole, it does not merge: only b is left of a and b.
    EXPECT_EQ(ctrl->LinkDictPre, b);
    CloseAll();
    Run(27);  // linkshow
    EXPECT_EQ(ctrl->LinkDict, b);
    EXPECT_TRUE(ctrl->LinkDictPre.empty());
    CloseAll();
    Run(27);  // linkshow with nothing parked
    // Giving back also replaces. With nothing parked the current links become empty, so b is gone
    // from both places.
    EXPECT_TRUE(ctrl->LinkDict.empty());
    EXPECT_TRUE(ctrl->LinkDictPre.empty());
}

TEST_F(ZCtrlDialogueCodeTest, ResettingLinksForgetsEveryLink) {
    ctrl->LinkDict = {{1, "A/1"}};
    ctrl->LinkDictPre = {{2, "B/2"}};
    // Any real Text will do; it gives ResetLinks a reference to drop.
    ctrl->TxtLastLink = win->Box->Find("Text/Content")->GetComponent<engine::Text>();
    ctrl->ResetLinks();
    EXPECT_TRUE(ctrl->LinkDict.empty());
    EXPECT_TRUE(ctrl->LinkDictPre.empty());
    EXPECT_FALSE(ctrl->TxtLastLink);
}

TEST_F(ZCtrlDialogueCodeTest, ProductCheckHoldsTheLineUntilTheHandOverReleasesIt) {
    struct Case {
        bool made;
        std::vector<std::string> events;
        int ensure;
        bool book;
    };
    // With the product made, the check goes on to MainSubmit and no book opens. Without it
    // ProductEnsure becomes 1 and the magic book is shown. The line is held in both cases.
    for (const auto& c : {Case{true, {"MakeIsOver", "MainSubmit"}, 0, false}, Case{false, {"MakeIsOver"}, 1, true}}) {
        SCOPED_TRACE(c.made ? "made" : "not made");
        CloseAll();
        NewGame();
        Temp().ProductID = 3;
        benchMade = c.made;
        events.clear();
        Run(28);  // pensure, then keyword 9 queued behind it
        // The keyword event is absent here: a command queued behind pensure must not run while the
        // line is held.
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(Waiting());
        EXPECT_EQ(Temp().ProductEnsure, c.ensure);
        EXPECT_EQ(Shown(magicBook), c.book);
        // A full second, in which the text would have begun to type if the hold did not stop it.
        Frames(60);
        EXPECT_EQ(win->DData->DContentIndex, 0);  // no typing while held
        moxly::ZConfigDialogueCode release;
        release.IsWait = true;
        // Handing over a code with IsWait set ends the hold, and the queued keyword runs within
        // this same call: its event is there without another frame.
        win->ExecuteCodesTryContinue(release);
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(events.back(), "TalkKeywordRefresh 9");
    }
}

TEST_F(ZCtrlDialogueCodeTest, ProductCheckWithNothingAskedForDoesNotHold) {
    // 0 stands for no product asked for. The check then logs an error instead of holding, and the
    // keyword behind it runs at once.
    Temp().ProductID = 0;
    Run(28);
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(Shown(magicBook));
    EXPECT_EQ(Temp().ProductEnsure, 0);
    EXPECT_EQ(events, V{"TalkKeywordRefresh 9"});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("pensure"), std::string::npos);
}

TEST_F(ZCtrlDialogueCodeTest, TipsShowHoldsAndTipsHideHidesWhateverIsShown) {
    Run(32);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(events, V{"DTipsShow Start/11008"});
    moxly::ZConfigDialogueCode release;
    release.IsWait = true;
    // The hold of tips show is the same as that of pensure, so the same release lets the queued
    // keyword through.
    win->ExecuteCodesTryContinue(release);
    EXPECT_EQ(events.back(), "TalkKeywordRefresh 9");

    CloseAll();
    events.clear();
    Run(33);
    EXPECT_EQ(events, V{"DTipsHide (any)"});
    EXPECT_FALSE(Waiting());
}

TEST_F(ZCtrlDialogueCodeTest, EventCommands) {
    struct Case {
        int block;
        std::string event;
    };
    for (const auto& c : {Case{34, "DMainContinue"}, Case{36, "EndCG CG1-1"}}) {
        CloseAll();
        events.clear();
        Run(c.block);
        EXPECT_EQ(events, V{c.event});
    }
}

TEST_F(ZCtrlDialogueCodeTest, RandomPicksAVisitorNotMetYetFromTheCurrentGroup) {
    struct Case {
        std::vector<std::vector<std::string>> groups;
        std::vector<std::string> met;
        std::set<std::string> jumps;
    };
    const std::vector<std::vector<std::string>> two{{"A", "B", "C"}, {"D", "E"}};
    // A jump is the visitor's name, the group's number counted from 1, and "/10010": D of the
    // second group gives "D2/10010". The second group comes up once all three of the first are
    // met, and with nobody left the jump goes to "End/10008".
    const std::vector<Case> cases{
        {two, {}, {"A1/10010", "B1/10010", "C1/10010"}},
        {two, {"C", "A"}, {"B1/10010"}},
        {two, {"A", "B", "C"}, {"D2/10010", "E2/10010"}},
        {two, {"A", "B", "C", "E"}, {"D2/10010"}},
        {two, {"A", "B", "C", "D", "E"}, {"End/10008"}},
        {{}, {}, {"End/10008"}},
        // A visitor from elsewhere removes nothing: the pool is that much larger.
        {two, {"Z", "A"}, {"B1/10010", "C1/10010"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups.size()) + " groups, " + std::to_string(c.met.size()) + " met");
        game->Dialogues.clear();
        for (const auto& g : c.groups) game->Dialogues.push_back(ZListStr{g});
        Persist().CharaList = c.met;
        std::set<std::string> seen;
        // The sets must match exactly, so each candidate has to turn up. With three equally likely
        // ones, 30 draws miss one with a chance of about 1 in 64,000.
        for (int i = 0; i < 30; ++i) {
            CloseAll();
            Run(35);
            seen.insert(Jump());
        }
        EXPECT_EQ(seen, c.jumps);
    }
}

TEST_F(ZCtrlDialogueCodeTest, FlagsetAddsAStoryFlagOnce) {
    // Registered with the dialogue manager when it started, with the script function.
    EXPECT_EQ(&ZCtrlDialogueCode::Current(), ctrl.Get());
    Run(37);
    CloseAll();
    Run(37);
    EXPECT_TRUE(Persist().Flags.Contains("isMake"));
    // The second run finds the flag already there, and the set holds it once.
    EXPECT_EQ(Persist().Flags.Count(), 1u);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ZCtrlDialogueCodeTest, AFailingCommandLeavesTheStepsBeforeItDone) {
    struct Case {
        int block;
        std::function<void()> check;
    };
    Persist().HP = 4;
    // Each check tells how far its block got before the failure. In block 41 the product number 5
    // is stored first and the missing text is met next, so ProductID has changed while ProductInfo
    // is unset and no event was sent.
    const std::vector<Case> cases{
        {40, [this] { EXPECT_EQ(Persist().HP, 4); }},  // not a number
        {41, [this] {  // product without its request text
             EXPECT_EQ(Temp().ProductID, 5);
             EXPECT_FALSE(Temp().ProductInfo.has_value());
             EXPECT_TRUE(events.empty());
         }},
        {42, [this] { EXPECT_FALSE(Shown(dmain)); }},  // DMain without a path
        {43, [this] {  // tips show without a path does not hold
             EXPECT_FALSE(Waiting());
             EXPECT_EQ(events, V{"TalkKeywordRefresh 9"});
         }},
        {44, [this] { EXPECT_TRUE(Persist().CharaList.empty()); }},
        {45, [this] { EXPECT_TRUE(ctrl->LinkDict.empty()); }},
        {46, [this] { EXPECT_TRUE(events.empty()); }},  // no parameters at all
        {65, [this] {  // a character without its animation: put up, then the read fails
             EXPECT_EQ(skeleton->Skeleton().Shown(), game->Spines["Lily"]);
             EXPECT_TRUE(win->DData->DTweens.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block));
        CloseAll();
        NewGame();
        Persist().HP = 4;
        log.Clear();
        events.clear();
        Run(c.block);
        c.check();
        // A failure is logged once and ends its own command only: in block 43 the keyword behind
        // the failed tip still runs.
        EXPECT_EQ(Errors().size(), 1u);
    }
}

TEST_F(ZCtrlDialogueCodeTest, TheCommandNameIsNeverLookedAt) {
    Persist().HP = 6;
    Run(50);  // "hp", "anything" and "sound2" all carry hp,change,-1
    // The parameters alone choose the action: three times -1 takes 6 to 3, where matching on the
    // name "hp" would give 5.
    EXPECT_EQ(Persist().HP, 3);
}

TEST_F(ZCtrlDialogueCodeTest, TheWaitMarkChangesNothing) {
    Persist().HP = 6;
    Run(51);  // marked hp and keyword run at once
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Persist().HP, 5);
    EXPECT_EQ(events, (V{"MainHPRefresh", "TalkKeywordRefresh 2"}));
    // Marked or not, pensure and tips show hold.
    for (int block : {52, 53}) {
        CloseAll();
        // pensure holds only when a product is asked for.
        Temp().ProductID = 3;
        Run(block);
        EXPECT_TRUE(Waiting()) << block;
    }
}

TEST_F(ZCtrlDialogueCodeTest, PhoneFadesInItsMessageOnlyInThePhoneWindow) {
    for (auto [block, shown, other] : {std::tuple{29, "ImgMsg1", "ImgMsg2"}, std::tuple{30, "ImgMsg2", "ImgMsg1"}}) {
        SCOPED_TRACE(shown);
        CloseAll();
        // CloseAll hides windows, not the nodes inside them, so the image shown by the case before
        // has to be switched off here.
        for (const char* n : {"ImgMsg1", "ImgMsg2"}) phone->GetNode().Find(n)->SetActive(false);
        RunIn(phone, "Cmd/" + std::to_string(block));
        auto img = phone->GetNode().Find(shown)->GetComponent<engine::Image>();
        EXPECT_TRUE(img->GetNode().ActiveSelf());
        EXPECT_FALSE(phone->GetNode().Find(other)->ActiveSelf());
        // Run returns as soon as the line is up, so the fade has barely begun. The 30 frames below
        // give it half a second to finish.
        EXPECT_LT(img->GetColor().a, 0.5f);
        EXPECT_EQ(phone->DData->DTweens.size(), 1u);
        Frames(30);
        EXPECT_FLOAT_EQ(img->GetColor().a, 1.0f);
        EXPECT_TRUE(phone->DData->DTweens.empty());  // removed when it completed
    }
    CloseAll();
    log.Clear();
    Run(29);  // not the phone window
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(win->DData->DTweens.empty());
}

TEST_F(ZCtrlDialogueCodeTest, ShakeMovesTheBigFrameAndComesBack) {
    Run(31);  // no "DBig/Con" here
    EXPECT_EQ(Errors().size(), 1u);
    CloseAll();
    log.Clear();
    auto big = engine::Node::Create("DBig", &win->GetNode());
    auto con = engine::Node::Create("Con", big.Get());
    con->SetAnchoredPosition({5, 5});
    Run(31);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    ASSERT_EQ(win->DData->DTweens.size(), 1u);
    Frames(3);
    EXPECT_NE(con->AnchoredPosition().x, 5.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(con->AnchoredPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(con->AnchoredPosition().y, 5.0f);
    EXPECT_TRUE(win->DData->DTweens.empty());
}

TEST_F(ZCtrlDialogueCodeTest, SpineShowsAndHidesTheVisitorWithAFade) {
    auto lily = game->Spines["Lily"];
    Run(60);  // show Lily idle
    EXPECT_EQ(skeleton->Skeleton().Shown(), lily);
    // Track 0 carries the body and track 1 the face, so an emotion plays on top without replacing
    // the pose.
    const auto* body = skeleton->GetAnimationState().GetCurrent(0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->animation, "idle");
    EXPECT_TRUE(body->loop);
    EXPECT_LT(skeletonDisplay->GetColor().a, 0.5f);
    EXPECT_EQ(win->DData->DTweens.size(), 1u);
    Frames(30);
    EXPECT_EQ(skeletonDisplay->GetColor(), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(win->DData->DTweens.empty());

    CloseAll();
    Run(62);  // emotion sad, on track 1, with no fade
    const auto* face = skeleton->GetAnimationState().GetCurrent(1);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->animation, "sad");
    EXPECT_TRUE(face->loop);
    EXPECT_EQ(skeleton->GetAnimationState().GetCurrent(0)->animation, "idle");
    EXPECT_TRUE(win->DData->DTweens.empty());

    CloseAll();
    Run(61);  // hide: the fade ends with nothing shown
    // The character has to stay while the fade runs, or it would vanish at once; it is cleared
    // when the fade ends.
    EXPECT_EQ(skeleton->Skeleton().Shown(), lily);
    Frames(30);
    EXPECT_EQ(skeletonDisplay->GetColor().a, 0.0f);
    EXPECT_FALSE(skeleton->Skeleton().Shown());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ZCtrlDialogueCodeTest, SpineShowWithAnUnknownKeyChangesNothing) {
    Run(60);
    Frames(30);
    CloseAll();
    // The key has to be looked up before anything is touched: a fade already begun would show as
    // an alpha below 1 at the end.
    Run(63);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(skeleton->Skeleton().Shown(), game->Spines["Lily"]);
    EXPECT_EQ(skeleton->GetAnimationState().GetCurrent(0)->animation, "idle");
    EXPECT_EQ(skeletonDisplay->GetColor().a, 1.0f);
}

TEST_F(ZCtrlDialogueCodeTest, AHideThatEndsLateDoesNotClearTheNextCharacter) {
    Run(60);
    Frames(30);
    CloseAll();
    Run(64);  // hide, then show a moment later while the hide still fades
    // A second lets both fades run out. If the end of the hide still took effect, the skeleton
    // would be cleared and the display left at alpha 0.
    Frames(60);
    EXPECT_EQ(skeleton->Skeleton().Shown(), game->Spines["Lily"]);
    EXPECT_EQ(skeleton->GetAnimationState().GetCurrent(0)->animation, "talk");
    EXPECT_EQ(skeletonDisplay->GetColor().a, 1.0f);
}

TEST_F(ZCtrlDialogueCodeTest, ObjShowActivatesAnObjectOfTheCurrentMap) {
    game->MapChange("Plain");
    // The map is in place after one frame; only then can the block find an object in it.
    Frames(1);
    Run(11);
    auto deep = mapStatic->Child(0)->Find("Hidden/Deep");
    EXPECT_TRUE(deep->ActiveSelf());
    // Only the named object is switched on, not its parents. "Deep" is therefore active by itself
    // while "Hidden" above it is not, which is why the test reads ActiveSelf.
    EXPECT_FALSE(mapStatic->Child(0)->Find("Hidden")->ActiveSelf());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ZCtrlDialogueCodeTest, MapChangeSwapsTheMap) {
    game->MapChange("Plain");
    Frames(1);
    Run(10);
    Frames(1);
    // A count of one shows that the old map is gone and the new one has not merely joined it.
    ASSERT_EQ(mapStatic->ChildCount(), 1);
    EXPECT_EQ(mapStatic->Child(0)->Name(), "Desk");
}

}  // namespace game_test
