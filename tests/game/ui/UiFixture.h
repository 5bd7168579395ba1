#pragma once

#include <string>
#include <vector>

#include "game/support/GameFixture.h"

namespace game_test {

// The named window templates from their shipped templates with the game manager (carrying the
// characters' skeletons) after its start-up chain, on the shipped resources, with a stand-in
// "ItemIcon" atlas whose sprites are named as asked. Tests begin with a fresh save record and
// nothing noted.
class UiFixture : public GameFixture {
protected:
    explicit UiFixture(const std::vector<std::string>& windows);
};

}  // namespace game_test
