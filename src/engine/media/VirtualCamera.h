#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {

// A place the scene camera can be: its node's world position. Cameras are chosen by activating
// them: of the live ones (active and enabled), a CameraBrain takes the highest Priority, and
// among equals the one activated last.
class VirtualCamera : public Component {
public:
    int Priority = 10;

    void Fields(FieldVisitor& v) override;

    Vec3 Position() const { return GetNode().Position(); }
    bool IsLive() const { return IsActiveAndEnabled(); }
    // Grows with every activation in the scene; 0 before the first one.
    std::uint64_t ActivationStamp() const { return activationStamp_; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    std::uint64_t activationStamp_ = 0;
};

}  // namespace engine
