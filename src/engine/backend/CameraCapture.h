#pragma once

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
// place. One offscreen picture per scene, kept for the next capture of that size.
class CameraCapture : public SceneService {
public:
    ~CameraCapture() override;

    void Render(Scene& scene, const Camera& camera, RenderTexture& target);

    // Let go of the offscreen picture.
    void Reset();

private:
    std::unique_ptr<SoftwareDrawTarget> target_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
