#pragma once

#include <string>
#include <vector>

#include "game/support/GameFixture.h"

namespace game_test {

// The named windows from their shipped templates, with the game manager (carrying the
// characters' skeletons) after its start-up chain, on the shipped resources with small test
// dialogues ("Dialogues/Talk", ...) in place of the shipped ones and a stand-in "ItemIcon" atlas
// whose sprites are named as the tables ask. Tests begin on a visit of "Lily" with nothing
// noted.
class WindowFixture : public GameFixture {
protected:
    // The window classes, by their template names under "UI/", to put into the scene.
    explicit WindowFixture(const std::vector<std::string>& windows);
};

}  // namespace game_test
