/*
 * Supplies frame deltas and draws frames into a software target. DrawOffscreen makes the target
 * and its renderer together and keeps them until the screen size changes; Screenshot draws through
 * it and then saves the surface.
 */
#include "engine/backend/HeadlessBackend.h"

#include <exception>

#include "engine/backend/ImageFile.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(double fixedDelta, bool realClock) : fixedDelta_(fixedDelta), realClock_(realClock) {}

HeadlessBackend::~HeadlessBackend() {
    // The renderer works on a reference to the target, so it must go first.
    renderer_.reset();
    target_.reset();
}

double HeadlessBackend::NextDelta() {
    if (!realClock_) return fixedDelta_;
    auto now = std::chrono::steady_clock::now();
    // The first call on the real clock has no earlier time to measure from and returns the fixed
    // delta.
    double d = started_ ? std::chrono::duration<double>(now - last_).count() : fixedDelta_;
    started_ = true;
    last_ = now;
    return d;
}

void HeadlessBackend::DrawOffscreen(Scene& scene) {
    if (target_ && (target_->Width() != Screen::Width() || target_->Height() != Screen::Height())) {
        renderer_.reset();
        target_.reset();
    }
    if (!target_) {
        target_ = std::make_unique<SoftwareDrawTarget>(Screen::Width(), Screen::Height());
        renderer_ = std::make_unique<Renderer>(*target_);
    }
    renderer_->Draw(scene);
}

bool HeadlessBackend::Screenshot(Scene& scene, const std::string& path) {
    try {
        DrawOffscreen(scene);
    } catch (const std::exception& e) {
        Log::Exception(e, "headless screenshot");
        return false;
    }
    // Outside the try block: a drawing failure returns false, but a failed save throws on to the
    // caller.
    ImageFile::Save(target_->Surface(), path);
    return true;
}

}  // namespace engine
