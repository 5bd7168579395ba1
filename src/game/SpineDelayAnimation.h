#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Queues a looping animation on the skeleton of its object when it starts: it follows what
// track 0 plays then, or starts at once on an empty track.
class SpineDelayAnimation : public engine::Component {
public:
    std::string Animation;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnStarted() override;
};

}  // namespace game
