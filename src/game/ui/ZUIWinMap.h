#pragma once

#include "moxly/ui/ZUIWin.h"

namespace game {

// A town map with one place, which goes to the main talk screen, and a settings button. Only
// a scene that names it as its first window shows it. Neither button makes a sound.
class ZUIWinMap : public moxly::ZUIWin {
public:
    void Init() override;
};

}  // namespace game
