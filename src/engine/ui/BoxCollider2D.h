#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace engine {

// Makes a world object (a sprite of the map, say) a pointer target seen through the main
// camera. The box lies in the node's local x-y plane, centred on offset. The UI is hit-tested
// first; world targets take the pointer only where no UI raycast target is.
class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{};

    void Fields(FieldVisitor& v) override;

    // Distance along the camera ray when the screen point hits the box.
    bool Raycast(Vec2 screen, float& distance) const;
};

}  // namespace engine
