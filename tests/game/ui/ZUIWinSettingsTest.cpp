/*
 * Opens the settings menu and the sound window through clicks and checks the window shown, the
 * sound names played, the volumes set and the text of the settings file. The fixture ends the
 * title intro first, so the tests start from the menus. TakeSounds empties the record it returns:
 * a call before an action throws away older sounds, and a call after it reads those of that action
 * alone. Shown states are read after Settle, because a click does not finish its window change at
 * once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MenuFixture.h"
#include "engine/backend/App.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/storage/Files.h"
#include "engine/ui/Slider.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class SettingsTest : public MenuFixture {
protected:
    SettingsTest() {
        EndIntro();
    }
    engine::Ref<engine::Slider> Slider(const std::string& name) {
        return ChildComponent<engine::Slider>(*sound, "Panel/" + name);
    }
    bool LoadUsable() { return ChildComponent<engine::Button>(*settings, "Panel/BtnLoad")->IsInteractable(); }
};

TEST_F(SettingsTest, TheMenuButtonsOpenTheirScreensWithTheirSounds) {
    struct Case {
        const char* button;
        engine::Ref<moxly::ZUIWin> opens;
        Strings sounds;
    };
    // Save and load both lead to the save window, so this table checks the window and its sound,
    // not the mode it opens in.
    const Case cases[] = {
        {"Panel/BtnSave", save, {"mouseclick"}},
        {"Panel/BtnLoad", save, {"mouseclick"}},
        {"Panel/BtnSound", sound, {"mouseclick"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Open(settings);
        TakeSounds();
        Click(*settings, c.button);
        EXPECT_EQ(TakeSounds(), c.sounds);
        Settle();
        EXPECT_TRUE(Shown(c.opens));
        EXPECT_EQ(ui->WinList().front(), c.opens);
        Hide(c.opens);
        // The menu below has the focus again.
        EXPECT_TRUE(settings->CGroup->interactable);
    }
    Click(*settings, "BtnBack");
    EXPECT_EQ(TakeSounds(), Strings{"cancel"});
    Settle();
    EXPECT_FALSE(Shown(settings));
    EXPECT_TRUE(title->CGroup->interactable);
    EXPECT_EQ(Errors(), Strings{});
}

TEST_F(SettingsTest, EveryMenuEntrySoundsUnderThePointer) {
    Open(settings);
    TakeSounds();
    auto panel = Child(*settings, "Panel");
    // The count is asserted so that an added or removed entry fails here instead of changing
    // unnoticed what the loop covers.
    ASSERT_EQ(panel->ChildCount(), 4);
    for (const auto& child : panel->Children()) {
        auto trigger = child->GetComponent<engine::EventTrigger>();
        ASSERT_TRUE(trigger) << child->Name();
        engine::PointerEventData e;
        trigger->OnPointerEntered(e);
        EXPECT_EQ(TakeSounds(), Strings{"mouseselect"}) << child->Name();
    }
}

TEST_F(SettingsTest, TheLoadButtonIsGreyedDuringTheEndingOnly) {
    // The comma operator opens the menu first and then yields LoadUsable, so the button is read in
    // its state after opening.
    EXPECT_TRUE((Open(settings), LoadUsable())) << "from the title";
    Hide(settings);
    Open(ending);
    Settle();
    // The ending is still shown underneath, which is the one difference from the first opening.
    Open(settings);
    EXPECT_FALSE(LoadUsable());
    // The save button still opens the load screen.
    Click(*settings, "Panel/BtnSave");
    Settle();
    EXPECT_TRUE(Shown(save));
    Hide(save);
    Click(*settings, "Panel/BtnLoad");
    Settle();
    EXPECT_FALSE(Shown(save)) << "a greyed button takes no click";
    Hide(settings);
    Hide(ending);
    Open(settings);
    EXPECT_TRUE(LoadUsable());
}

TEST_F(SettingsTest, TheSoundWindowShowsTheStoredVolumesWithoutWritingThem) {
    ZMgrData::Settings.VolTotal = 0.6f;
    ZMgrData::Settings.VolBGM = 0.3f;
    ZMgrData::Settings.VolSFX = 1.0f;
    // The marker is text the sliders would not write, so any write while the window fills them
    // would replace it.
    engine::Files::WriteAllText(ZMgrData::PathSettings(), "{\"marker\":1}");
    Open(sound);
    EXPECT_FLOAT_EQ(Slider("SliderTotal")->Value(), 0.6f);
    EXPECT_FLOAT_EQ(Slider("SliderBGM")->Value(), 0.3f);
    EXPECT_FLOAT_EQ(Slider("SliderEffect")->Value(), 1.0f);
    EXPECT_EQ(SettingsFileText(), "{\"marker\":1}");
    Click(*sound, "BtnBack");
    EXPECT_EQ(TakeSounds(), Strings{"mouseclick"});
    Settle();
    EXPECT_FALSE(Shown(sound));
}

TEST_F(SettingsTest, EverySliderChangeWritesTheFileAndSetsTheVolumes) {
    struct Case {
        const char* slider;
        float value;
        const char* file;
        float music;
        float effects;
    };
    // From total 0.8, music 0.8, effects 0.8; each case goes on from the one before.
    const Case cases[] = {
        {"SliderBGM", 0.5f, R"("VolTotal":0.8,"VolBGM":0.5,"VolSFX":0.8)", 0.4f, 0.64f},
        {"SliderEffect", 0.25f, R"("VolTotal":0.8,"VolBGM":0.5,"VolSFX":0.25)", 0.4f, 0.2f},
        {"SliderTotal", 1.0f, R"("VolTotal":1.0,"VolBGM":0.5,"VolSFX":0.25)", 0.5f, 0.25f},
        {"SliderTotal", 0.0f, R"("VolTotal":0.0,"VolBGM":0.5,"VolSFX":0.25)", 0.0f, 0.0f},
    };
    Open(sound);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        Slider(c.slider)->SetValue(c.value);
        // Only a fragment is searched for, but it fixes the order of the three fields and the
        // number format, such as 1.0 for a whole value.
        EXPECT_NE(SettingsFileText().find(c.file), std::string::npos) << SettingsFileText();
        // The volumes set are products with the total: the first row gives 0.8 * 0.5 = 0.4 for
        // music and 0.8 * 0.8 = 0.64 for effects.
        EXPECT_FLOAT_EQ(audio->VolumeBGM(), c.music);
        EXPECT_FLOAT_EQ(audio->VolumeSound(), c.effects);
    }
    EXPECT_FLOAT_EQ(ZMgrData::Settings.VolTotal, 0.0f);
}

TEST_F(SettingsTest, QuitEndsTheFrameLoopWithoutWritingTheSave) {
    const std::string before = SettingsFileText();
    Open(settings);
    TakeSounds();
    {
        // An application to ask; its frame loop is not run here.
        engine::App app(engine::AppOptions{}, std::make_unique<engine::HeadlessBackend>());
        Click(*settings, "Panel/BtnExit");
        // The request is read from the application itself, so this must stay inside the block that
        // keeps it alive.
        EXPECT_TRUE(app.QuitRequested());
    }
    EXPECT_EQ(TakeSounds(), Strings{"mouseclick"});
    EXPECT_FALSE(engine::Files::Exists(ZMgrData::PathPersist(0)));
    EXPECT_EQ(SettingsFileText(), before);
}

}  // namespace
}  // namespace game_test
