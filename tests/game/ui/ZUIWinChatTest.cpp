/*
 * Plays short test dialogues in the phone and end talk windows and checks the bubbles they leave:
 * place, mirroring, text and sounds. Tests open a window at a block path, tap its next button and
 * let frames pass, then read the bubble nodes below the window's content node. Both windows are
 * driven through the same helpers, so the tests show where they agree and where they differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/core/NullReferenceError.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ui/ZUIWinEndTalk.h"
#include "game/ui/ZUIWinPhone.h"

namespace game_test {

namespace {

class ChatTest : public WindowFixture {
protected:
    ChatTest() : WindowFixture({"ZUIWinPhone", "ZUIWinEndTalk"}) {
        phone = Win<game::ZUIWinPhone>("ZUIWinPhone");
        endTalk = Win<game::ZUIWinEndTalk>("ZUIWinEndTalk");
    }

    // 60 frames are one second at the default step, time for a line to finish before the next tap.
    void FinishLine() { Frames(60); }
    void TapNext(const std::string& win) {
        input.Tap(engine::RectTransformUtility::ScreenCenterOf(*scene.Find("Canvas/" + win + "/BtnNext")));
        FinishLine();
    }
    engine::Node& Content(const std::string& win) {
        auto path = win == "ZUIWinPhone" ? "Canvas/ZUIWinPhone/PhoneFrame/Screen/TransContent" : "Canvas/ZUIWinEndTalk/Panel/TransContent";
        return *scene.Find(path);
    }
    // Opening already shows the first line, so `taps` counts the advances after it: "Chat/1" with
    // 2 taps stands at its third bubble, and a third tap closes the window.
    void Play(const engine::Ref<moxly::ZUIWin>& win, const std::string& name, const std::string& path, int taps) {
        Open(win, path);
        FinishLine();
        for (int i = 0; i < taps; ++i) TapNext(name);
    }

    engine::Ref<game::ZUIWinPhone> phone;
    engine::Ref<game::ZUIWinEndTalk> endTalk;
};

struct Placed {
    engine::Vec2 position;
    engine::Vec2 pivot;
    float bgScaleX;
};

// Takes the bubbles in child order, the order they are compared in. Each must have a "BG" child,
// which is dereferenced unchecked.
std::vector<Placed> Placement(const engine::Node& content) {
    std::vector<Placed> out;
    for (const auto& b : content.Children()) out.push_back({b->AnchoredPosition(), b->Pivot(), b->Find("BG")->LocalScale().x});
    return out;
}

void ExpectPlaced(const std::vector<Placed>& got, const std::vector<Placed>& want) {
    // The loop indexes `got` by the size of `want`, so a difference in size has to end the
    // function here.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].position, want[i].position);
        EXPECT_EQ(got[i].pivot, want[i].pivot);
        EXPECT_EQ(got[i].bgScaleX, want[i].bgScaleX);
    }
}

TEST_F(ChatTest, BubblesArePlacedByTheFormulaLeftOrRight) {
    // Left bubbles from x -378 with a mirrored background, every other one right of 378; each
    // 264 below the one before.
    const std::vector<Placed> three{
        {{-378, -221}, {0, 0}, -1}, {{378, -485}, {1, 0}, 1}, {{378, -749}, {1, 0}, 1}};
    for (const char* name : {"ZUIWinPhone", "ZUIWinEndTalk"}) {
        SCOPED_TRACE(name);
        // The two windows have different types; both are turned into the base reference so that
        // the choice has one type.
        engine::Ref<moxly::ZUIWin> win = std::string(name) == "ZUIWinPhone" ? engine::Ref<moxly::ZUIWin>(phone)
                                                                             : engine::Ref<moxly::ZUIWin>(endTalk);
        Play(win, name, "Chat/1", 2);
        ExpectPlaced(Placement(Content(name)), three);
        EXPECT_EQ(BubbleTexts(Content(name)), (std::vector<std::string>{"你好", "晚上好", "三"}));
        // The mirroring sits on the background alone: a bubble scaled by -1 itself would show its
        // text reversed.
        for (const auto& b : Content(name).Children()) EXPECT_EQ(b->LocalScale().x, 1.0f);
        TapNext(name);
        Settle();
        EXPECT_FALSE(win->GetNode().ActiveSelf());
    }
    // Only the end talk speaks.
    EXPECT_EQ(CountSound("talk"), 3);
}

TEST_F(ChatTest, EndTalkKeepsItsBubblesAndThePhoneStartsEmpty) {
    Play(endTalk, "ZUIWinEndTalk", "Chat/1", 3);
    // The first run went through to the close, so this show adds the opening line as a fourth
    // bubble below the three kept ones.
    Play(endTalk, "ZUIWinEndTalk", "Chat/1", 0);
    ASSERT_EQ(Content("ZUIWinEndTalk").ChildCount(), 4);
    // Three steps of 264 below the first bubble: -221 - 3 * 264 = -1013.
    EXPECT_EQ(Content("ZUIWinEndTalk").Child(3)->AnchoredPosition(), engine::Vec2(-378, -1013));
    ui->WinHide<moxly::ZUIWin>(endTalk);
    Settle();
    log.Clear();  // "phone" runs only in the phone window

    Play(phone, "ZUIWinPhone", "Chat/1", 3);
    EXPECT_TRUE(phone->ImgMsg1->GetNode().ActiveSelf());
    EXPECT_TRUE(phone->ImgMsg2->GetNode().ActiveSelf());
    Open(phone, "Chat/1");
    // Shown again: empty, both pictures hidden until "phone" shows them again.
    EXPECT_EQ(Content("ZUIWinPhone").ChildCount(), 1);
    EXPECT_EQ(Content("ZUIWinPhone").Child(0)->AnchoredPosition(), engine::Vec2(-378, -221));
    // Only the opening line has run since the window was shown again, and it brings back the first
    // picture but not the second.
    EXPECT_TRUE(phone->ImgMsg1->GetNode().ActiveSelf());
    EXPECT_FALSE(phone->ImgMsg2->GetNode().ActiveSelf());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(ChatTest, NullLineGetsAnEmptyBubbleWithoutSoundAndBlankLineNone) {
    // A single tap is enough for all three bubbles, so the lines without text don't each wait for
    // a tap.
    Play(endTalk, "ZUIWinEndTalk", "Chat/2", 1);
    EXPECT_EQ(BubbleTexts(Content("ZUIWinEndTalk")), (std::vector<std::string>{"first", "", "last"}));
    EXPECT_EQ(CountSound("talk"), 2);
}

TEST_F(ChatTest, AChatWindowWithoutItsPartsNamesItselfAndThePart) {
    struct Case {
        // AddComponent needs the class at compile time, so each case carries a function that adds
        // its own window and returns it as the base type.
        std::function<engine::Ref<moxly::ZUIWin>(engine::Node&)> add;
        const char* message;
    };
    const Case cases[] = {
        {[](engine::Node& n) { return engine::Ref<moxly::ZUIWin>(n.AddComponent<game::ZUIWinPhone>()); },
         "ZUIWinPhone: PrefabBubble is not set"},
        {[](engine::Node& n) { return engine::Ref<moxly::ZUIWin>(n.AddComponent<game::ZUIWinEndTalk>()); },
         "ZUIWinEndTalk: PrefabBubble is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto node = scene.CreateNode("Bare");
        // Hidden before the window is added, so that Init is run by the direct call below, inside
        // the try.
        node->SetActive(false);
        auto win = c.add(*node);
        try {
            win->Init();
            // Reached only when Init threw nothing. An exception of another type passes the catch
            // and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const engine::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

}  // namespace game_test
