#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// For scenes that start straight into the story (automation scripts, tries of a dialogue):
// when the start-up chain is over it does what the title's new game does before the first
// window opens, a fresh save record and the block path to open, so that the game manager's
// first window plays BlockPath. The shipped scene has none.
class ZDebugStart : public engine::Component {
public:
    std::string BlockPath;

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Before the game manager's own handler, which shows the first window.
    void OnCreated() override;
};

}  // namespace game
