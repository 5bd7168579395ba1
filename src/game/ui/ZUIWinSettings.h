#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The settings menu: the load screen (through both its save and load buttons), the sound
// settings and quitting. The load button is greyed while the ending is shown.
class ZUIWinSettings : public moxly::ZUIWin {
public:
    void Init() override;

protected:
    void OnActivated() override;

private:
    static void Quit();

    engine::Ref<engine::Button> btnLoad_;
};

}  // namespace game
