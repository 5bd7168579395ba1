#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/KeyMap.h"
#include "engine/backend/Letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;
class DrawTarget;
class Renderer;
class SoftwareDrawTarget;

// A real window. The scene is drawn at the screen size (Screen, 1920x1080) into a picture that
// is letterboxed into the window at any window size. With an accelerated renderer the scene
// is drawn through it; without one (or when SDL_RENDER_DRIVER picks "software") the frame is
// drawn by our software rasteriser, as headless, and uploaded as one texture. Mouse and touch drive the one pointer,
// keys drive named input actions (KeyMap::Default), typed text goes to the selected input
// field, and sound plays through the SDL_mixer device. A frame in which nothing visible changed
// is neither drawn nor presented; the loop still waits for the next frame's time.
class SdlBackend : public Backend {
public:
    struct Settings {
        int windowWidth = 1280;
        int windowHeight = 720;
        std::string title = "Fortune Shop";
        bool software = false;  // skip the accelerated renderer: frames drawn in software
        int maxFramesPerSecond = 60;
    };

    SdlBackend();
    explicit SdlBackend(Settings settings);
    ~SdlBackend() override;

    // Opens the window; throws std::runtime_error when there is no display.
    void Start(App& app) override;
    bool PumpEvents(App& app) override;
    double NextDelta() override;
    void Present(Scene& scene) override;
    bool Screenshot(Scene& scene, const std::string& path) override;
    const char* Name() const override { return "sdl"; }
    SoftwareFrame LastSoftwareFrame() override;

    // The SDL renderer's name ("opengl", "software", ...), empty before Start.
    std::string RendererName() const;
    SDL_Window* Window() const { return window_; }
    KeyMap& Keys() { return keys_; }

private:
    void Handle(const SDL_Event& e, Input& input, bool& quit);
    Vec2 WindowToScreen(float x, float y) const;
    void Open();

    Settings settings_;
    KeyMap keys_ = KeyMap::Default();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<DrawTarget> target_;
    SoftwareDrawTarget* software_ = nullptr;  // target_, when frames are drawn in software
    std::unique_ptr<Renderer> renderer_;
    Letterbox box_;
    bool videoStarted_ = false;
    bool drawn_ = false;
    bool presentDue_ = true;  // the window needs the frame shown even if it did not change
    std::int64_t touchFinger_ = -1;
    std::uint64_t lastCounter_ = 0;
};

}  // namespace engine
