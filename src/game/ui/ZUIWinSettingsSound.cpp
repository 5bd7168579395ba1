/*
 * Keeps three volume sliders and the shared settings in step: activation copies the stored volumes
 * to the sliders, and a slider change copies the three values back and applies them.
 */
#include "game/ui/ZUIWinSettingsSound.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WeakRef.h"
#include "game/ZMgrGame.h"
#include "game/data/ZMgrData.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinSettingsSound, engine::ExecutionOrder::Windows);

namespace game {

void ZUIWinSettingsSound::Init() {
    // Unlike the other back buttons, this one clicks.
    WireBackButton(FindChild<engine::Button>("BtnBack"), SoundClick);
    sliderTotal_ = FindChild<engine::Slider>("Panel/SliderTotal");
    sliderBGM_ = FindChild<engine::Slider>("Panel/SliderBGM");
    sliderEffect_ = FindChild<engine::Slider>("Panel/SliderEffect");
    // The listeners hold the window weakly, so a change arriving after it is gone does nothing.
    engine::WeakRef<ZUIWinSettingsSound> weak(this);
    for (auto* slider : {&sliderTotal_, &sliderBGM_, &sliderEffect_}) {
        (*slider)->onValueChanged.AddListener([weak](float) {
            if (auto self = weak.Lock()) self->ApplyVol();
        });
    }
}

void ZUIWinSettingsSound::RefreshBar() {
    const auto& s = ZMgrData::Settings;
    // Set without notifying: otherwise the first assignment would run ApplyVol, which would
    // overwrite the stored BGM and SFX volumes with the old positions of the other two sliders.
    sliderTotal_->SetValueWithoutNotify(s.VolTotal);
    sliderBGM_->SetValueWithoutNotify(s.VolBGM);
    sliderEffect_->SetValueWithoutNotify(s.VolSFX);
}

void ZUIWinSettingsSound::ApplyVol() {
    auto& s = ZMgrData::Settings;
    s.VolTotal = sliderTotal_->Value();
    s.VolBGM = sliderBGM_->Value();
    s.VolSFX = sliderEffect_->Value();
    ZMgrGame::Instance().SettingsApply();
}

}  // namespace game
