#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// Shows and hides the game's windows by class name, as the window manager finds them: the
// first registered window whose class is that name. Game code names windows this way so that
// a window class still to be written is simply absent: showing or hiding it logs an error and
// does nothing, as the window manager does for a class with no registered window.
class ZWinByName {
public:
    ZWinByName() = delete;

    static engine::Ref<moxly::ZUIWin> Find(std::string_view className);
    static void Show(std::string_view className);
    static void Hide(std::string_view className);
};

}  // namespace game
