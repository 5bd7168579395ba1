#include "engine/backend/CameraCapture.h"

#include <SDL.h>

#include "engine/backend/Renderer.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/core/Scene.h"
#include "engine/media/RenderTexture.h"
#include "engine/ui/Camera.h"

namespace engine {

namespace {

void RenderCamera(Camera& camera, RenderTexture& target) {
    Scene& scene = camera.GetNode().GetScene();
    scene.Service<CameraCapture>().Render(scene, camera, target);
}

const bool registered = (Camera::SetRenderHook(&RenderCamera), true);

}  // namespace

CameraCapture::~CameraCapture() { Reset(); }

void CameraCapture::Reset() {
    renderer_.reset();
    target_.reset();
}

void CameraCapture::Render(Scene& scene, const Camera& camera, RenderTexture& texture) {
    (void)registered;
    if (!texture.Create()) return;
    const int w = texture.Width();
    const int h = texture.Height();
    if (target_ && (target_->Width() != w || target_->Height() != h)) Reset();
    if (!target_) {
        target_ = std::make_unique<SoftwareDrawTarget>(w, h);
        renderer_ = std::make_unique<Renderer>(*target_);
    }
    renderer_->Draw(scene, &camera);
    // ARGB rows of the picture into the texture's RGBA, in place.
    auto& rgba = texture.EditPixels();
    SDL_Surface* s = target_->Surface();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::uint8_t* out = &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            out[x * 4] = static_cast<std::uint8_t>(p >> 16);
            out[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            out[x * 4 + 2] = static_cast<std::uint8_t>(p);
            out[x * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    texture.Apply();
}

}  // namespace engine
