#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/data/ZEStruct.h"
#include "game/ui/ZUIWinDialogueMain.h"
#include "game/ui/ZUIWinMain.h"
#include "moxly/managers/ZMgrEvent.h"

namespace game_test {

namespace {

using game::ZEStruct;

class DialogueMainTest : public WindowFixture {
protected:
    DialogueMainTest() : WindowFixture({"ZUIWinMain", "ZUIWinDialogueMain"}) {
        main = Win<game::ZUIWinMain>("ZUIWinMain");
        dmain = Win<game::ZUIWinDialogueMain>("ZUIWinDialogueMain");
        next = scene.Find("Canvas/ZUIWinDialogueMain/BtnNext");
    }

    void FinishLine() { Frames(90); }
    // The player taps the window's next button.
    void Tap() {
        input.Tap(engine::RectTransformUtility::ScreenCenterOf(*next));
        FinishLine();
    }
    std::string Shown() {
        return scene.Find("Canvas/ZUIWinDialogueMain/DBig/Con/Text/Content")->GetComponent<engine::Text>()->GetText();
    }
    engine::Node& Head() { return *scene.Find("Canvas/ZUIWinDialogueMain/DBig/Con/Head"); }
    // The sprite names of the head's icons, "-" for none.
    std::vector<std::string> Icons() {
        std::vector<std::string> out;
        for (const auto& c : Head().Children()) {
            auto sprite = c->GetComponent<engine::Image>()->GetSprite();
            out.push_back(sprite ? sprite->Name() : "-");
        }
        return out;
    }

    engine::Ref<game::ZUIWinMain> main;
    engine::Ref<game::ZUIWinDialogueMain> dmain;
    engine::Ref<engine::Node> next;
};

TEST_F(DialogueMainTest, OtherFrameTypesAreHandedToTheTalkScreenAtThatLine) {
    struct Case {
        const char* path;
        int taps;  // advances before the hand-over
        const char* handedOver;
        std::vector<std::string> bubbles;
    };
    const std::vector<Case> cases{
        {"Big/1", 0, "Big/1/0", {"handed over at once"}},
        {"Big/2", 2, "Big/2/2", {"to the talk screen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Open(dmain, c.path);
        FinishLine();
        for (int i = 0; i < c.taps; ++i) {
            EXPECT_TRUE(dmain->GetNode().ActiveSelf());
            Tap();
        }
        Settle();
        FinishLine();
        EXPECT_FALSE(dmain->GetNode().ActiveSelf());
        EXPECT_TRUE(main->GetNode().ActiveSelf());
        EXPECT_EQ(dialogue->BlockPathToOpen, c.handedOver);
        EXPECT_EQ(BubbleTexts(*main->Content()), c.bubbles);
        main->GetNode().SetActive(false);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(DialogueMainTest, HeadIconsCrossFade) {
    struct Step {
        const char* line;
        bool headActive;
        std::vector<std::string> icons;
    };
    // Icons A, B, none, C: A fades in; A fades out and goes while B fades in; B fades out and
    // the head hides; C fades in alone, cloned from B, which goes.
    const std::vector<Step> steps{
        {"A", true, {"Lily"}},
        {"B", true, {"Ken"}},
        {"none", false, {"Ken"}},
        {"C", true, {"Mia"}},
    };
    Open(dmain, "Big/3");
    EXPECT_EQ(Shown(), "A");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(s.line);
        if (i > 0) {
            Tap();
            if (i == 1) {
                // Mid-way both icons are there, the old one fading out.
                EXPECT_EQ(Head().ChildCount(), 1);
            }
        }
        FinishLine();
        EXPECT_EQ(Shown(), s.line);
        EXPECT_EQ(Head().ActiveSelf(), s.headActive);
        EXPECT_EQ(Icons(), s.icons);
        float alpha = Head().Child(0)->GetComponent<engine::Image>()->GetColor().a;
        EXPECT_EQ(alpha, s.headActive ? 1.0f : 0.0f);
    }
}

TEST_F(DialogueMainTest, CrossFadeKeepsBothIconsWhileItRuns) {
    Open(dmain, "Big/3");
    FinishLine();
    input.Tap(engine::RectTransformUtility::ScreenCenterOf(*next));
    Frames(6);  // 0.1 s of the 0.3 s fades
    ASSERT_EQ(Icons(), (std::vector<std::string>{"Lily", "Ken"}));
    float oldAlpha = Head().Child(0)->GetComponent<engine::Image>()->GetColor().a;
    float newAlpha = Head().Child(1)->GetComponent<engine::Image>()->GetColor().a;
    EXPECT_GT(oldAlpha, 0.0f);
    EXPECT_LT(oldAlpha, 1.0f);
    EXPECT_GT(newAlpha, 0.0f);
    EXPECT_LT(newAlpha, 1.0f);
}

TEST_F(DialogueMainTest, BlankTextLeavesTheHeadAndNullRunsIt) {
    Open(dmain, "Big/4");
    FinishLine();
    // The blank line runs its sound and passes on to "null", which takes B's icon and passes
    // on to "end", which has none.
    Tap();
    EXPECT_EQ(CountSound("typing"), 1);
    EXPECT_EQ(Shown(), "end");
    EXPECT_EQ(Icons(), std::vector<std::string>{"Ken"});
    EXPECT_FALSE(Head().ActiveSelf());
}

TEST_F(DialogueMainTest, DMainContinueReleasesTheWaitOfItsDialogue) {
    Open(dmain, "Big/5");
    FinishLine();
    Tap();  // the blank line waits in "tips", "show"
    EXPECT_EQ(Shown(), "wait");
    EXPECT_EQ(CountSound("typing"), 0);
    Tap();
    EXPECT_EQ(Shown(), "wait");
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DMainContinue{});
    FinishLine();
    EXPECT_EQ(CountSound("typing"), 1);
    EXPECT_EQ(Shown(), "after the wait");
    // Released when nothing waits: the empty queue runs, a line with text stays.
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DMainContinue{});
    FinishLine();
    EXPECT_EQ(Shown(), "after the wait");
    EXPECT_TRUE(dmain->GetNode().ActiveSelf());
}

TEST_F(DialogueMainTest, FastKeyAdvancesEveryFrame) {
    Open(dmain, "Big/2");
    input.SetAction("DFast", true);
    ASSERT_TRUE(RunUntil([&] { return main->GetNode().ActiveSelf(); }, 60));
    input.SetAction("DFast", false);
    EXPECT_EQ(dialogue->BlockPathToOpen, "Big/2/2");
}

}  // namespace

}  // namespace game_test
