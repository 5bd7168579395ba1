#pragma once

#include <chrono>
#include <memory>

#include "engine/backend/Backend.h"

namespace engine {

class Renderer;
class SoftwareDrawTarget;

// No window, no sound device (the scene keeps the null audio device). The clock is fixed
// (every frame the same delta) or real. A screenshot draws the current frame offscreen in
// software, through the same drawing code as the window.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double fixedDelta = 1.0 / 60.0, bool realClock = false);
    ~HeadlessBackend() override;

    bool PumpEvents(App&) override { return true; }
    double NextDelta() override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    const char* Name() const override { return "headless"; }
    // The last screenshot's frame.
    SoftwareFrame LastSoftwareFrame() override { return {renderer_.get(), target_.get()}; }

    // The offscreen drawing, made on first use (null until then).
    Renderer* GetRenderer() const { return renderer_.get(); }
    SoftwareDrawTarget* Target() const { return target_.get(); }
    // Draws the current frame offscreen; throws std::runtime_error when SDL cannot.
    void DrawOffscreen(Scene& scene);

private:
    double fixedDelta_;
    bool realClock_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
    std::unique_ptr<SoftwareDrawTarget> target_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
