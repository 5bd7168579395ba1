#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/media/CameraBlend.h"
#include "engine/media/VirtualCamera.h"

namespace engine {

// The scene camera's brain: it follows the best live VirtualCamera (see VirtualCamera) and
// places its own node there. When the choice changes it blends from where it is to the new
// camera over DefaultBlendDuration seconds; the first camera it takes is a cut. It updates late
// in every frame (game time, or real time with IgnoreTimeScale) and on demand with ManualUpdate.
// Virtual cameras should not sit below the brain's node, which the brain moves.
class CameraBrain : public Component {
public:
    float DefaultBlendDuration = 2.0f;
    bool IgnoreTimeScale = false;

    void Fields(FieldVisitor& v) override;

    // The camera chosen at the last update; absent before the first or when none is live.
    Ref<VirtualCamera> ActiveVirtualCamera() const { return active_; }
    bool IsBlending() const { return blend_.has_value(); }
    // A copy of the running blend, absent when there is none.
    std::optional<CameraBlend> ActiveBlend() const { return blend_; }
    // Drops the running blend: the next update puts the brain on the active camera at once.
    void ClearActiveBlend() { blend_.reset(); }

    // Chooses again and places the brain now, without letting time pass: a newly chosen
    // camera begins its blend here, at time 0.
    void ManualUpdate() { UpdateBrain(0); }

    // Where the brain is (its output), as of the last update.
    Vec3 Position() const { return position_; }

protected:
    void OnAfterFrame() override;

private:
    void UpdateBrain(float deltaTime);

    Ref<VirtualCamera> active_;
    std::optional<CameraBlend> blend_;
    Vec3 position_{};
    bool placed_ = false;
};

}  // namespace engine
