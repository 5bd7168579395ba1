/*
 * Drives the frame loop: Run starts the backend, repeats Step until an exit code is set or the
 * frame limit is reached, then takes the optional screenshot. A step pumps events, updates the
 * scene, presents it and calls the after-frame hook. A new App becomes the current one, and its
 * destructor puts the previous one back.
 */
#include "engine/backend/App.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
App* current = nullptr;
}

App::App(AppOptions options, std::unique_ptr<Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)), scene_(std::make_unique<Scene>()), previous_(current) {
    current = this;
}

App::~App() {
    // The scene goes first, while Current can still return this app to code that runs during its
    // teardown.
    scene_.reset();
    if (current == this) current = previous_;
}

App* App::Current() { return current; }

void App::Quit(int exitCode) {
    // The first exit code wins; a later Quit does not replace it.
    if (!quit_) quit_ = exitCode;
}

void App::Step() {
    if (!backend_->PumpEvents(*this)) {
        Quit(0);
        return;
    }
    scene_->Frame(backend_->NextDelta());
    backend_->Present(*scene_);
    ++framesRun_;
    if (afterFrame_) afterFrame_(*this);
}

int App::Run() {
    backend_->Start(*this);
    while (!quit_) {
        if (options_.frames && framesRun_ >= *options_.frames) break;
        Step();
    }
    if (options_.screenshot) {
        const std::string& file = *options_.screenshot;
        std::string failure;
        try {
            if (!backend_->Screenshot(*scene_, file)) failure = "not written: the " + std::string(backend_->Name()) + " backend cannot draw";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            Log::Error("screenshot " + file + " " + failure);
            if (!quit_) quit_ = 1;
        }
    }
    return quit_.value_or(0);
}

}  // namespace engine
