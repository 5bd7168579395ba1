/*
 * Exercises the game manager through events, direct calls and clicks on world sprites: first
 * window, talk button, settings, map swaps and the glitch sequence after the second code fix. Time
 * moves only when a test calls Frames(), so results that come at the end of a frame or after some
 * seconds are read after a counted number of frames. Windows, sounds and errors are observed
 * through the fixture, and map nodes through the first child of mapStatic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandInFixture.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/storage/Files.h"
#include "engine/ui/BoxCollider2D.h"
#include "game/data/ZEStruct.h"
#include "game/ui/WidgetCodeFix.h"

namespace game_test {

using V = std::vector<std::string>;

namespace {

// Screen pixels of a world point seen by the fixture's camera (100 pixels per unit).
engine::Vec2 ScreenOfWorld(engine::Vec2 world) { return {960 + 100 * world.x, 540 + 100 * world.y}; }

}  // namespace

class ZMgrGameTest : public StandInFixture {
protected:
    // A code widget of the map: a world sprite that takes clicks.
    engine::Ref<engine::Node> CodeWidget(const std::string& name, engine::Vec2 at) {
        // Being a child of the current map, the widget shares the map's scale and is destroyed
        // with it. A test must therefore let a pending swap finish before it calls this.
        auto n = engine::Node::Create(name, mapStatic->Child(0).Get());
        n->SetPosition({at.x, at.y, 0});
        n->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
        n->AddComponent<WidgetCodeFix>();
        return n;
    }
    void Click(engine::Vec2 world) {
        input.Click(ScreenOfWorld(world));
        Frames(1);
    }
    // Both glitch helpers go through RImgRender, so a test that sets it to null cannot use them.
    float Glitch() const { return game->RImgRender->GetMaterialFloat("_UseGlitch"); }
    bool GlitchShown() const { return game->RImgRender->GetNode().ActiveSelf(); }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : SoundsPlayed()) n += s == sound;
        return n;
    }
};

TEST_F(ZMgrGameTest, FirstEnterShowsTheFirstWindow) {
    CloseAll();
    // The counter is reset so that the 1 below counts this event and no earlier showing.
    first->shows = 0;
    moxly::ZMgrEvent::Ins->Dispatch(ZEStruct::FirstEnter{});
    EXPECT_EQ(first->shows, 1);
    EXPECT_TRUE(first->GetNode().ActiveSelf());
}

TEST_F(ZMgrGameTest, TheTalkButtonDispatchesTalkNextWhateverIsOpen) {
    events.clear();
    Click({0, 3});
    EXPECT_EQ(events, V{"TalkNext"});
    ui->WinShow<moxly::ZUIWin>(main);
    Frames(30);
    Click({0, 3});
    Click({0, -3});  // beside the button
    EXPECT_EQ(events, (V{"TalkNext", "TalkNext"}));
}

// The volumes handed to the audio are products with the total: 0.5 * 0.8 = 0.4 for music and 0.5 *
// 0.2 = 0.1 for sounds. The old file is deleted first, so the text read back must come from this
// call.
TEST_F(ZMgrGameTest, SettingsApplyWritesTheFileThenSetsTheVolumes) {
    auto& s = ZMgrData::Settings;
    s.VolTotal = 0.5f;
    s.VolBGM = 0.8f;
    s.VolSFX = 0.2f;
    std::remove(data->PathSettings().c_str());
    game->SettingsApply();
    EXPECT_FLOAT_EQ(audio->VolumeBGM(), 0.4f);
    EXPECT_FLOAT_EQ(audio->VolumeSound(), 0.1f);
    auto text = engine::Files::ReadAllText(data->PathSettings());
    EXPECT_NE(text.find("\"VolTotal\":0.5"), std::string::npos) << text;
}

TEST_F(ZMgrGameTest, SettingsApplySetsTheVolumesEvenWhenTheFileCannotBeWritten) {
    auto& s = ZMgrData::Settings;
    s.VolTotal = 1.0f;
    s.VolBGM = 0.3f;
    s.VolSFX = 0.6f;
    // A folder where the file should be: the write fails.
    std::filesystem::remove(data->PathSettings());
    std::filesystem::create_directories(data->PathSettings());
    // Errors logged before this point must not satisfy the last check, which wants the failed
    // write to be reported.
    log.Clear();
    game->SettingsApply();
    EXPECT_FLOAT_EQ(audio->VolumeBGM(), 0.3f);
    EXPECT_FLOAT_EQ(audio->VolumeSound(), 0.6f);
    EXPECT_FALSE(Errors().empty());
}

TEST_F(ZMgrGameTest, MapChangeSwapsTheMapAtTheEndOfTheFrame) {
    game->MapChange("Plain");
    Frames(1);
    auto plain = mapStatic->Child(0);
    ASSERT_EQ(plain->Name(), "Plain");
    game->MapChange("Plain");  // already there: not rebuilt
    Frames(1);
    ASSERT_EQ(mapStatic->ChildCount(), 1);
    // The same reference as before shows that the node was kept, where a rebuilt map of the same
    // name would differ.
    EXPECT_EQ(mapStatic->Child(0), plain);

    game->MapChange("Desk");
    // Until the frame ends the old map is still the first child.
    EXPECT_EQ(mapStatic->Child(0), plain);
    EXPECT_EQ(mapStatic->ChildCount(), 2);
    Frames(1);
    EXPECT_FALSE(plain);
    ASSERT_EQ(mapStatic->ChildCount(), 1);
    EXPECT_EQ(mapStatic->Child(0)->Name(), "Desk");
}

TEST_F(ZMgrGameTest, MapsSwappedTwiceInOneFrameEndOnTheLastOne) {
    game->MapChange("Plain");
    Frames(1);
    game->MapChange("Desk");
    // The "Plain" map of the first swap is already on its way out here, so asking for that name
    // again has to build a new one.
    game->MapChange("Plain");
    Frames(1);
    ASSERT_EQ(mapStatic->ChildCount(), 1);
    EXPECT_EQ(mapStatic->Child(0)->Name(), "Plain");
}

TEST_F(ZMgrGameTest, AMissingMapTemplateFailsAfterTheOldMapIsMarkedForRemoval) {
    game->MapChange("Plain");
    Frames(1);
    // The old map is not kept when its successor fails: one frame later the parent has no child at
    // all.
    EXPECT_ANY_THROW(game->MapChange("Nowhere"));
    Frames(1);
    EXPECT_EQ(mapStatic->ChildCount(), 0);
}

// Follows the whole sequence on one time line: the first fix counts and sounds, the second blocks
// input, shows the captured screen, pulses for 3 s, then fades and enlarges the map before the
// dialogue opens. A third fix must not start it again.
TEST_F(ZMgrGameTest, TheSecondCodeFixRunsTheGlitchAndOpensTheBigDialogue) {
    game->MapChange("Plain");
    Frames(1);
    auto a = CodeWidget("A", {-3, 0});
    auto b = CodeWidget("B", {3, 0});
    auto c = CodeWidget("C", {0, -1});
    auto map = mapStatic->Child(0);
    auto renderer = map->GetComponent<engine::SpriteRenderer>();
    // A different path is put in first, so finding "Start/10002" at the end proves that the
    // sequence replaced it.
    dialogue->BlockPathToOpen = "Before/1";

    Click({-3, 0});
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(game->CodeFixCount(), 1);
    EXPECT_EQ(SoundsPlayed(), V{"typing"});
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_FALSE(GlitchShown());

    Click({3, 0});
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_TRUE(ui->IsBlocked());
    EXPECT_TRUE(GlitchShown());
    EXPECT_EQ(Glitch(), 0.0f);
    // The image shows a capture of the screen, 1080 units high.
    auto capture = engine::RefCast<engine::RenderTexture>(game->RImgRender->GetTexture());
    ASSERT_TRUE(capture);
    EXPECT_TRUE(capture->IsCreated());
    EXPECT_EQ(capture->Width(), engine::Screen::Width());
    EXPECT_EQ(capture->Height(), engine::Screen::Height());
    EXPECT_FLOAT_EQ(game->RImgRender->GetNode().SizeDelta().y, 1080.0f);
    EXPECT_FLOAT_EQ(game->RImgRender->GetNode().SizeDelta().x,
                    1080.0f / static_cast<float>(capture->Height()) * static_cast<float>(capture->Width()));
    // The capture must not leave the camera drawing into the texture, or later frames would not
    // reach the screen.
    EXPECT_FALSE(engine::Camera::Main()->targetTexture);

    // Game time from the second click: pulses at 1 s and 2.5 s, each 0.5 s long.
    struct Step {
        double at;
        float glitch;
        int interferers;
    };
    // The click has already run one frame. The samples lie inside and between the pulses: 1.2
    // falls in 1.0 to 1.5, 1.7 in the gap, 2.7 and 2.95 in 2.5 to 3.0.
    double t = 1.0 / 60;
    for (const auto& s : {Step{0.9, 0, 0}, Step{1.2, 1, 1}, Step{1.7, 0, 1}, Step{2.7, 1, 2}, Step{2.95, 1, 2}}) {
        while (t < s.at) {
            Frames(1);
            t += 1.0 / 60;
        }
        SCOPED_TRACE("at " + std::to_string(s.at));
        EXPECT_EQ(Glitch(), s.glitch);
        EXPECT_EQ(Count("interferer"), s.interferers);
        EXPECT_TRUE(ui->IsBlocked());
        EXPECT_TRUE(GlitchShown());
    }
    // Six frames are 0.1 s, which takes the clock from about 2.95 to about 3.05.
    Frames(6);  // past 3 s
    EXPECT_FALSE(GlitchShown());
    EXPECT_EQ(Glitch(), 0.0f);
    EXPECT_FALSE(game->RImgRender->GetTexture());
    EXPECT_FALSE(capture->IsCreated());  // released
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_EQ(Count("fast"), 1);
    EXPECT_GT(map->LocalScale().x, 1.0f);
    EXPECT_LT(renderer->GetAlpha(), 1.0f);
    EXPECT_FALSE(dmain->GetNode().ActiveSelf());

    // The fade and the scale last 2 x TweenDuration; then the big dialogue opens.
    Frames(static_cast<int>(2 * ui->TweenDuration * 60) + 2);
    EXPECT_FLOAT_EQ(map->LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(renderer->GetAlpha(), 0.0f);
    EXPECT_EQ(dialogue->BlockPathToOpen, std::optional<std::string>("Start/10002"));
    EXPECT_TRUE(dmain->GetNode().ActiveSelf());

    // A third fix only sounds and hides (the map, and the widget with it, is three times larger).
    Frames(30);
    // Widget C was placed at (0, -1); with the map at scale 3 it is now drawn and hit at (0, -3).
    Click({0, -3});
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_EQ(Count("typing"), 3);
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_EQ(dmain->shows, 1);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ZMgrGameTest, AFailingGlitchReleasesTheInputBlock) {
    game->MapChange("Plain");
    Frames(1);
    // Without its image the sequence fails on the second fix. The error must be logged and the
    // input block must still end, or the player could click nothing afterwards.
    game->RImgRender = nullptr;
    auto a = CodeWidget("A", {-3, 0});
    auto b = CodeWidget("B", {3, 0});
    Click({-3, 0});
    Click({3, 0});
    Frames(2);
    EXPECT_FALSE(ui->IsBlocked());
    EXPECT_FALSE(Errors().empty());
}

}  // namespace game_test
