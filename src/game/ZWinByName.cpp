/*
 * Looks windows up in the window manager's list by their type name and shows or hides the match.
 * Show and Hide share a lookup that logs a miss under the operation's name, while Find itself
 * misses silently.
 */
#include "game/ZWinByName.h"

#include <string>

#include "engine/core/Log.h"
#include "moxly/managers/ZMgrUI.h"

namespace game {

namespace {

moxly::ZMgrUI& Ui() { return moxly::ZMgrUI::Instance(); }

engine::Ref<moxly::ZUIWin> Registered(std::string_view className, const char* op) {
    auto w = ZWinByName::Find(className);
    if (!w) engine::Log::Error(std::string(op) + ": no registered window of class " + std::string(className));
    return w;
}

}  // namespace

engine::Ref<moxly::ZUIWin> ZWinByName::Find(std::string_view className) {
    // Empty entries are skipped, and of several windows with the same class the first in the list
    // wins.
    for (const auto& w : Ui().WinList()) {
        if (w && w->TypeName() == className) return w;
    }
    return {};
}

void ZWinByName::Show(std::string_view className) {
    if (auto w = Registered(className, "WinShow")) Ui().WinShow<moxly::ZUIWin>(w);
}

void ZWinByName::Hide(std::string_view className) {
    if (auto w = Registered(className, "WinHide")) Ui().WinHide<moxly::ZUIWin>(w);
}

}  // namespace game
