/*
 * Checks the title screen: the growth of its buttons under the pointer, the normal and the debug
 * start of a game, the intro with its skip cover, and the ways to the other windows. Unlike the
 * settings tests, the fixture leaves the intro running, so tests that need it over skip it or end
 * it themselves. Many checks depend on exact timing and step the scene with chosen frame lengths.
 * The skip is followed frame by frame, because the order of fade, fast run and music is what
 * matters there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MenuFixture.h"
#include "engine/core/Time.h"
#include "engine/media/ClipPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class TitleTest : public MenuFixture {
protected:
    // Calls the trigger directly, so no pointer position is involved. A failed assertion here
    // leaves only this helper, and the calling test goes on.
    void Pointer(const std::string& btn, bool enter) {
        auto trigger = ChildComponent<engine::EventTrigger>(*title, "Btns/" + btn);
        ASSERT_TRUE(trigger);
        engine::PointerEventData e;
        if (enter) trigger->OnPointerEntered(e);
        else trigger->OnPointerLeft(e);
    }
    engine::Ref<engine::Node> Fast() { return Child(*title, "BtnFast"); }
};

TEST_F(TitleTest, ButtonsGrowOverATimeProportionalToTheDistanceLeft) {
    struct Case {
        const char* btn;
        float from;
        bool enter;
        float to;
        double seconds;
        Strings sounds;
    };
    // The full way from 1.0 to 1.2 takes 0.3 s and a shorter one its share: from 1.05 there is
    // 0.15 of 0.2 left, so 0.3 * 0.75 = 0.225 s. A button already at its size needs no time but
    // still plays its sound on entering.
    const Case cases[] = {
        {"BtnEnter", 1.0f, true, 1.2f, 0.3, {"mouseselect"}},
        {"BtnLoad", 1.1f, false, 1.0f, 0.15, {}},
        {"BtnSettings", 1.05f, true, 1.2f, 0.225, {"mouseselect"}},
        {"BtnEnter", 1.2f, true, 1.2f, 0.0, {"mouseselect"}},
    };
    const double dt = 0.005;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.btn) + " from " + std::to_string(c.from));
        auto btn = Child(*title, std::string("Btns/") + c.btn);
        auto mark = btn->Child(1);
        // The scale is set by hand so that a case does not depend on the earlier ones; BtnEnter
        // occurs twice in the table.
        btn->SetLocalScale({c.from, c.from, c.from});
        // Set to the opposite of what is expected, so the check below sees a real change.
        mark->SetActive(!c.enter);
        TakeSounds();
        Pointer(c.btn, c.enter);
        EXPECT_EQ(mark->ActiveSelf(), c.enter);
        EXPECT_EQ(TakeSounds(), c.sounds);
        // Checks from both sides: 0.02 s before the end the size must not be reached, and 0.01 s
        // after it must be exact. The case without a duration skips the early check.
        if (c.seconds > 0.02) {
            RunFor(c.seconds - 0.02, dt);
            EXPECT_GT(std::abs(btn->LocalScale().x - c.to), 1e-4f) << "arrived early";
        }
        RunFor(0.03, dt);
        EXPECT_FLOAT_EQ(btn->LocalScale().x, c.to);
        EXPECT_FLOAT_EQ(btn->LocalScale().y, c.to);
    }
}

TEST_F(TitleTest, LeavingHalfwayStopsTheGrowthAndShrinksBack) {
    Pointer("BtnEnter", true);
    auto btn = Child(*title, "Btns/BtnEnter");
    RunUntil([&] { return btn->LocalScale().x >= 1.1f; }, 600, 0.005);
    Pointer("BtnEnter", false);
    // The time left follows from the scale reached: at 1.1 it is 0.3 * 0.1 * 5 = 0.15 s, and 0.01
    // s is added for the last step. Had the growth gone on as well, the button would not rest at
    // 1.0.
    float left = btn->LocalScale().x;
    // At most half of the full time remains, whatever the growth had reached.
    RunFor(0.3 * (left - 1) * 5 + 0.01, 0.005);
    EXPECT_FLOAT_EQ(btn->LocalScale().x, 1.0f);
    EXPECT_FALSE(btn->Child(1)->ActiveSelf());
}

TEST_F(TitleTest, ANewGameOpensThePhoneChatWithAFreshSave) {
    // Differs from the two coins a fresh record holds, so finding 1 after the start proves that
    // the record was not replaced.
    data->Temp.TarotCount = 1;
    ctrl->LinkDict[1] = "Lily1/10020";
    ctrl->LinkDictPre[2] = "Lily1/10021";
    Click(*title, "Btns/BtnEnter");
    EXPECT_EQ(TakeSounds(), Strings{"mouseclick"});
    // The default of -1 tells a stored 0 from a key that was never written. The path below needs
    // HasKey and the default unset for the same reason.
    EXPECT_EQ(engine::Prefs::GetInt("IsDebug", -1), 0);
    EXPECT_TRUE(engine::Prefs::HasKey("BlockPath"));
    EXPECT_EQ(engine::Prefs::GetString("BlockPath", "unset"), "");
    Settle();
    EXPECT_FALSE(Shown(title));
    EXPECT_EQ(phone->openedAt, Strings{"Start/10001"});
    EXPECT_TRUE(Shown(phone));
    EXPECT_EQ(dmain->shows, 0);
    // Asserted because the lines below read through the value.
    ASSERT_TRUE(data->Persist.HasValue());
    EXPECT_EQ(data->Persist->HP, 6);
    EXPECT_TRUE(data->Persist->CharaList.empty());
    EXPECT_EQ(data->Persist->Version, "1.0");
    // The per-visit record is the one in use; keyword links of the old game are gone.
    EXPECT_EQ(data->Temp.TarotCount, 1);
    EXPECT_TRUE(ctrl->LinkDict.empty());
    EXPECT_TRUE(ctrl->LinkDictPre.empty());
    EXPECT_EQ(Errors(), Strings{});
}

TEST_F(TitleTest, TheDebugStartOpensTheBigPortraitAtAWellFormedTypedPath) {
    struct Case {
        const char* typed;
        bool starts;
    };
    // A path starts the game only with a name, a slash and a number that fits. The last case is
    // all digits but exceeds the range of a 32-bit integer.
    const Case cases[] = {
        {"End/10004", true}, {"", false}, {"   ", false}, {"End", false}, {"End/abc", false}, {"/10001", false},
        {"End/99999999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        // A case that starts hides the title and a refused one leaves it open, so it is opened
        // again only when needed.
        if (!Shown(title)) Open(title);
        // The save, the opened paths and the log are cleared so that each case sees only its own
        // results.
        data->Persist.Reset();
        dmain->openedAt.clear();
        log.Clear();
        auto toggle = ChildComponent<engine::Toggle>(*title, "TGDebug");
        auto field = ChildComponent<engine::InputField>(*title, "InputBlockPath");
        ASSERT_TRUE(toggle && field);
        // Hidden at every activation; only the scene could leave them on.
        EXPECT_FALSE(toggle->GetNode().ActiveSelf());
        EXPECT_FALSE(field->GetNode().ActiveSelf());
        toggle->SetIsOn(true);
        field->SetText(c.typed);
        Click(*title, "Btns/BtnEnter");
        Settle();
        if (c.starts) {
            EXPECT_EQ(dmain->openedAt, Strings{c.typed});
            EXPECT_FALSE(Shown(title));
            EXPECT_EQ(engine::Prefs::GetInt("IsDebug"), 1);
            EXPECT_EQ(engine::Prefs::GetString("BlockPath"), c.typed);
            EXPECT_TRUE(data->Persist.HasValue());
            Hide(dmain);
        } else {
            EXPECT_EQ(dmain->openedAt, Strings{});
            EXPECT_TRUE(Shown(title));
            EXPECT_FALSE(data->Persist.HasValue());
            // A refused start logs a single error and leaves no save behind, so nothing is half
            // begun.
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_NE(Errors()[0].find("the debug start does not begin"), std::string::npos) << Errors()[0];
        }
        EXPECT_EQ(phone->shows, 0);
    }
}

TEST_F(TitleTest, TheSkipRunsTheIntroFastBehindTheCoverThenStartsTheMusic) {
    auto img = ChildComponent<engine::Image>(*title, "BtnFast");
    ASSERT_TRUE(Fast()->ActiveSelf());
    ASSERT_FLOAT_EQ(img->GetAlpha(), 0);
    auto& time = scene.GetTime();
    const double start = time.RealTimeSinceStart();
    TakeSounds();
    Click(*title, "BtnFast");
    EXPECT_EQ(TakeSounds(), Strings{"mouseclick"});
    EXPECT_TRUE(ui->IsBlocked());
    bool coverUpWhenSlowAgain = false;

    // Per frame: the time scale the frame ran at (set at its start), the scale and the
    // cover's alpha after it.
    double fastFrom = -1, fastUntil = -1, unblockedAt = -1;
    int framesFast = 0;
    float alphaWhenFast = -1, alphaWhenSlowAgain = -1, alphaAfterThat = -1;
    // The frame limit keeps the test from hanging if the block is never lifted; the checks after
    // the loop then fail on the values still at -1.
    for (int i = 0; i < 200 && unblockedAt < 0; ++i) {
        // Read before the frame runs, because the scale may change during it. A frame counts as
        // fast by the scale it started with.
        const bool wasFast = time.TimeScale() == 100;
        scene.Frame(Frame60);
        const double now = time.RealTimeSinceStart() - start;
        if (wasFast) ++framesFast;
        if (time.TimeScale() == 100 && fastFrom < 0) {
            fastFrom = now;
            alphaWhenFast = img->GetAlpha();
            // What the intro played before the cover was up was heard; nothing from here on.
            TakeSounds();
        }
        if (wasFast && time.TimeScale() == 1) {
            fastUntil = now;
            alphaWhenSlowAgain = img->GetAlpha();
            coverUpWhenSlowAgain = Fast()->ActiveSelf();
        } else if (fastUntil > 0 && alphaAfterThat < 0) {
            alphaAfterThat = img->GetAlpha();
        }
        if (!ui->IsBlocked()) unblockedAt = now;
    }
    EXPECT_FLOAT_EQ(alphaWhenFast, 1) << "fast before the cover was up";
    // The cover takes 0.3 s to fade in, and the switch to the fast scale may come up to one frame
    // later.
    EXPECT_NEAR(fastFrom, 0.3, Frame60 + 1e-6);
    // Fast until the first frame at which 0.1 s of real time have passed: six frames at 60 Hz.
    EXPECT_NEAR(fastUntil - fastFrom, 0.1, 1e-6);
    EXPECT_EQ(framesFast, 6);
    // The cover fades out from the frame after that.
    EXPECT_FLOAT_EQ(alphaWhenSlowAgain, 1);
    EXPECT_LT(alphaAfterThat, 1);
    // Fade in, fast run and fade out add up to 0.3 + 0.1 + 0.3 = 0.7 s, the least time the input
    // can be blocked.
    EXPECT_GE(unblockedAt, 2 * 0.3 + 0.1 - 1e-6);
    // The intro ran to its end behind the cover; its own HideFast came under the block.
    auto player = title->GetNode().GetComponent<engine::ClipPlayer>();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(coverUpWhenSlowAgain);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1);
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_FALSE(Fast()->ActiveSelf());
    EXPECT_FLOAT_EQ(img->GetAlpha(), 0);
    EXPECT_EQ(Music(), Strings{"BGM"});
    EXPECT_EQ(TakeSounds(), Strings{});
}

TEST_F(TitleTest, TheIntroPlaysItsSoundsAndEndsByItself) {
    // Runs to 3.25 s, just before the cover goes at about 3.3 s. The 0.1 s below crosses that
    // point, so the moment is checked from both sides.
    RunFor(3.6 - 0.3 - 0.05);
    EXPECT_TRUE(Fast()->ActiveSelf());
    EXPECT_EQ(Music(), Strings{});
    RunFor(0.1);
    EXPECT_FALSE(Fast()->ActiveSelf());
    EXPECT_EQ(Music(), Strings{"BGM"});
    EXPECT_EQ(TakeSounds(), (Strings{"magic", "bookpage"}));
    EXPECT_FLOAT_EQ(Child(*title, "Sign")->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_FLOAT_EQ(Child(*title, "Btns")->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(Errors(), Strings{});
}

TEST_F(TitleTest, HideFastWhileInputIsBlockedDoesNothing) {
    ui->BlockShow();
    title->HideFast();
    EXPECT_TRUE(Fast()->ActiveSelf());
    EXPECT_EQ(Music(), Strings{});
    ui->BlockHide();
    // The same call works once the block is gone, which shows that the block alone held it back.
    title->HideFast();
    EXPECT_FALSE(Fast()->ActiveSelf());
    EXPECT_EQ(Music(), Strings{"BGM"});
}

TEST_F(TitleTest, IntroSoundsAreHeardOnlyAtTheNormalTimeScale) {
    // Only a scale of exactly 1 lets a sound through; half speed is as silent as a pause or the
    // fast skip.
    const std::pair<float, bool> cases[] = {{1.0f, true}, {100.0f, false}, {0.0f, false}, {0.5f, false}};
    for (auto [scale, heard] : cases) {
        SCOPED_TRACE(scale);
        scene.GetTime().SetTimeScale(scale);
        title->PlaySound("paper");
        EXPECT_EQ(TakeSounds(), heard ? Strings{"paper"} : Strings{});
    }
    scene.GetTime().SetTimeScale(1);
}

TEST_F(TitleTest, ShowingTheTitleAgainClearsTheMapAndBringsBackTheCover) {
    EXPECT_FALSE(game->MapNow()) << "the first showing cleared the shop";
    EndIntro();
    ASSERT_FALSE(Fast()->ActiveSelf());
    Hide(title);
    game->MapChange("Shop");
    // The new map is looked for only after a frame has run, and the same holds for its removal
    // below.
    Frames(1);
    ASSERT_TRUE(game->MapNow());
    Open(title);
    Frames(1);
    EXPECT_FALSE(game->MapNow());
    EXPECT_EQ(mapStatic->ChildCount(), 0);
    EXPECT_TRUE(Fast()->ActiveSelf());
    // The intro plays again from its start.
    EXPECT_TRUE(title->GetNode().GetComponent<engine::ClipPlayer>()->IsPlaying());
}

TEST_F(TitleTest, TheTitleButtonsOpenTheSettingsAndTheLoadScreen) {
    // Skips the intro first; its sounds and that of the skip are then thrown away before the
    // buttons are tried.
    Click(*title, "BtnFast");
    Settle();
    TakeSounds();
    Click(*title, "Btns/BtnSettings");
    EXPECT_EQ(TakeSounds(), Strings{"mouseclick"});
    Settle();
    EXPECT_TRUE(Shown(settings));
    EXPECT_TRUE(ChildComponent<engine::Button>(*settings, "Panel/BtnLoad")->IsInteractable());
    Hide(settings);
    Click(*title, "Btns/BtnLoad");
    EXPECT_EQ(TakeSounds(), Strings{"mouseclick"});
    Settle();
    EXPECT_TRUE(Shown(save));
    EXPECT_EQ(Errors(), Strings{});
}

}  // namespace
}  // namespace game_test
