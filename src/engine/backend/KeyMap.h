#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Keyboard keys (SDL key codes) bound to named input actions. An action bound to several keys
// stays pressed while any of them is held.
//
// The default map:
//   "DFast"   left Ctrl, right Ctrl, Space   (hold to hurry dialogue)
//   "Submit"  Return, keypad Enter           (the event system's submit)
// While an input field takes typed text, keys pressed are text only (SdlBackend).
class KeyMap {
public:
    // One change of an action's pressed state.
    struct Change {
        std::string action;
        bool pressed;
        bool operator==(const Change&) const = default;
    };

    static KeyMap Default();

    void Bind(int keyCode, std::string action);
    // The actions a key is bound to, in binding order.
    std::vector<std::string> ActionsOf(int keyCode) const;
    // Every action some key is bound to, in name order.
    std::vector<std::string> Actions() const;

    // A key went down or up (repeats of a held key change nothing); returns the actions whose
    // pressed state changed.
    std::vector<Change> OnKey(int keyCode, bool down);
    // Every held key is let go (the window lost the keyboard focus).
    std::vector<Change> ReleaseAll();

private:
    bool IsHeld(const std::string& action) const;

    std::multimap<int, std::string> bindings_;
    std::vector<int> held_;
};

}  // namespace engine
