#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The sound settings: total, music and effects volume. Every change of a slider is written to
// the settings file and applied at once.
class ZUIWinSettingsSound : public moxly::ZUIWin {
public:
    void Init() override;

protected:
    void OnActivated() override { RefreshBar(); }

private:
    void RefreshBar();
    void ApplyVol();

    engine::Ref<engine::Slider> sliderTotal_;
    engine::Ref<engine::Slider> sliderBGM_;
    engine::Ref<engine::Slider> sliderEffect_;
};

}  // namespace game
