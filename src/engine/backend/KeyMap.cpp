/*
 * Translates key events into changes of named actions. bindings_ maps a key to its actions and
 * held_ lists the bound keys now down; an action's state is not stored but worked out from the two
 * by IsHeld.
 */
#include "engine/backend/KeyMap.h"

#include <SDL_keycode.h>

#include <algorithm>

namespace engine {

KeyMap KeyMap::Default() {
    KeyMap map;
    map.Bind(SDLK_LCTRL, "DFast");
    map.Bind(SDLK_RCTRL, "DFast");
    map.Bind(SDLK_SPACE, "DFast");
    map.Bind(SDLK_RETURN, "Submit");
    map.Bind(SDLK_KP_ENTER, "Submit");
    return map;
}

void KeyMap::Bind(int keyCode, std::string action) {
    auto actions = ActionsOf(keyCode);
    // A repeated binding is dropped, or OnKey would report the same action twice.
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) bindings_.emplace(keyCode, std::move(action));
}

std::vector<std::string> KeyMap::ActionsOf(int keyCode) const {
    std::vector<std::string> out;
    auto [first, last] = bindings_.equal_range(keyCode);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

std::vector<std::string> KeyMap::Actions() const {
    std::vector<std::string> out;
    for (const auto& [_, action] : bindings_) out.push_back(action);
    std::sort(out.begin(), out.end());
    // unique removes only neighbouring duplicates, so the sort has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool KeyMap::IsHeld(const std::string& action) const {
    return std::any_of(held_.begin(), held_.end(), [&](int key) {
        auto actions = ActionsOf(key);
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    });
}

std::vector<KeyMap::Change> KeyMap::OnKey(int keyCode, bool down) {
    std::vector<Change> changes;
    auto actions = ActionsOf(keyCode);
    // Unbound keys never enter held_.
    if (actions.empty()) return changes;
    auto it = std::find(held_.begin(), held_.end(), keyCode);
    if (down == (it != held_.end())) return changes;
    // Only actions whose state really flips are reported: another held key may keep one pressed.
    std::vector<bool> before;
    // The states must be taken before held_ changes. With left Ctrl and Space both down, releasing
    // Space leaves "DFast" true before and after, so nothing is reported.
    for (auto& a : actions) before.push_back(IsHeld(a));
    if (down) held_.push_back(keyCode);
    else held_.erase(it);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        bool now = IsHeld(actions[i]);
        if (now != before[i]) changes.push_back({actions[i], now});
    }
    return changes;
}

std::vector<KeyMap::Change> KeyMap::ReleaseAll() {
    std::vector<Change> changes;
    // OnKey erases from held_, so the loop runs over a copy.
    std::vector<int> keys = held_;
    for (int key : keys) {
        for (auto& c : OnKey(key, false)) changes.push_back(c);
    }
    return changes;
}

}  // namespace engine
