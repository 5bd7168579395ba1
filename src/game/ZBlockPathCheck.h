#pragma once

#include <optional>
#include <string>

namespace game {

// Whether a block path ("Start/10001") can open a dialogue window: a file name, "/" and an
// integer block id. The roads that take a path from outside the dialogue files (the title's
// debug field, a save slot) test it first, so a window is never opened at a path it cannot
// apply.
class ZBlockPathCheck {
public:
    ZBlockPathCheck() = delete;

    // Why the path cannot be opened, or empty when it can.
    static std::string Problem(const std::optional<std::string>& path);
};

}  // namespace game
