#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/SceneService.h"

namespace engine {

class Camera;
class Renderer;
class RenderTexture;
class Scene;
class SoftwareDrawTarget;

// How a camera renders into its texture (Camera::Render): the scene drawn as the screen would
// show it, in software, at the texture's size, then copied into the texture's pixels in
// place. One offscreen picture per scene, kept for the next capture of that size. Where the
// running app's screen is drawn in software at that size and its last frame is what the camera
// would draw now, that frame is copied instead of drawn again.
class CameraCapture : public SceneService {
public:
    ~CameraCapture() override;

    void Render(Scene& scene, const Camera& camera, RenderTexture& target);

    // Let go of the offscreen picture.
    void Reset();
    // Captures that took the screen's last frame.
    std::int64_t ScreensTaken() const { return screensTaken_; }

private:
    std::unique_ptr<SoftwareDrawTarget> target_;
    std::unique_ptr<Renderer> renderer_;
    std::int64_t screensTaken_ = 0;
};

}  // namespace engine
