#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/backend/AppOptions.h"
#include "engine/backend/Backend.h"
#include "engine/core/Scene.h"

namespace engine {

// Runs the frame loop of one scene on a backend until it quits or a frame limit is reached.
class App {
public:
    App(AppOptions options, std::unique_ptr<Backend> backend);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running application, if any (the game's quit call goes here).
    static App* Current();

    Scene& GetScene() { return *scene_; }
    Backend& GetBackend() { return *backend_; }
    const AppOptions& Options() const { return options_; }

    // Runs frames until Quit, the backend's quit, or options.frames. Returns the exit code.
    int Run();
    // Runs exactly one frame (input, updates, drawing).
    void Step();
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return quit_.has_value(); }
    std::int64_t FramesRun() const { return framesRun_; }

    // Called after each frame (automation drives the app from here).
    void SetAfterFrame(std::function<void(App&)> fn) { afterFrame_ = std::move(fn); }

private:
    AppOptions options_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> quit_;
    std::int64_t framesRun_ = 0;
    std::function<void(App&)> afterFrame_;
    App* previous_ = nullptr;
};

}  // namespace engine
