#include "engine/backend/CameraCapture.h"

#include <SDL.h>

#include <bit>
#include <cstring>

#include "engine/backend/App.h"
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

// ARGB rows of the picture into the texture's RGBA, in place; the picture is the texture's size.
void CopyInto(RenderTexture& texture, const SoftwareDrawTarget& picture) {
    const int w = texture.Width();
    auto& rgba = texture.EditPixels();
    SDL_Surface* s = picture.Surface();
    for (int y = 0; y < texture.Height(); ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        std::uint8_t* out = &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
        // Whole words, so that the loop is vectorised.
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, row + x * 4, 4);
            std::uint32_t bytes = 0;  // R, G, B, A in memory
            if constexpr (std::endian::native == std::endian::little) {
                bytes = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            } else {
                bytes = (p << 8) | (p >> 24);
            }
            std::memcpy(out + x * 4, &bytes, 4);
        }
    }
    texture.Apply();
}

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
    // A screen drawn in software that already shows what the camera sees is the capture (a
    // capture clears to black, as a renderer does unless told otherwise).
    if (App* app = App::Current(); app && &app->GetScene() == &scene) {
        Backend::SoftwareFrame frame = app->GetBackend().LastSoftwareFrame();
        if (frame.renderer && frame.picture && frame.picture->Width() == w && frame.picture->Height() == h &&
            frame.renderer->clearColor == Color::Black() && frame.renderer->ShowsAlready(scene, &camera)) {
            CopyInto(texture, *frame.picture);
            ++screensTaken_;
            return;
        }
    }
    if (target_ && (target_->Width() != w || target_->Height() != h)) Reset();
    if (!target_) {
        target_ = std::make_unique<SoftwareDrawTarget>(w, h);
        renderer_ = std::make_unique<Renderer>(*target_);
    }
    renderer_->Draw(scene, &camera);
    CopyInto(texture, *target_);
}

}  // namespace engine
