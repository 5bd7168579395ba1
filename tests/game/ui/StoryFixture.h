#pragma once

#include <string>
#include <vector>

#include "game/support/GameFixture.h"

namespace game_test {

// The story windows made from their templates, on the shipped resources with small test
// dialogues ("Dialogues/Talk", ...) and a test atlas "ItemIcon" in place of the shipped ones.
// Tests begin with the tables read, on a visit of "Lily".
class StoryFixture : public GameFixture {
protected:
    // The window classes, by their template names under "UI/", to put into the scene.
    explicit StoryFixture(const std::vector<std::string>& windows);
};

}  // namespace game_test
