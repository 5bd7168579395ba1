#pragma once

#include <string>

namespace engine {

class App;
class Renderer;
class Scene;
class SoftwareDrawTarget;

// What the frame loop runs on: a window, or nothing (headless).
class Backend {
public:
    virtual ~Backend() = default;

    // Called once before the first frame.
    virtual void Start(App&) {}
    // Feeds pending input into the scene; returns false when the user asked to quit.
    virtual bool PumpEvents(App& app) = 0;
    // Wall-clock seconds of the frame about to run (fixed in tests).
    virtual double NextDelta() = 0;
    // Draws the frame.
    virtual void Present(Scene&) {}
    // Writes the last frame as a picture, PNG or JPEG by the file name (ImageFile); false when
    // this backend cannot draw. A file that cannot be written throws std::runtime_error saying
    // why.
    virtual bool Screenshot(Scene&, const std::string& /*path*/) { return false; }
    virtual const char* Name() const = 0;

    // Where this backend's frames are drawn in software: the renderer and the picture of the
    // last frame drawn (a capture of an unchanged screen takes that picture). Null otherwise.
    struct SoftwareFrame {
        Renderer* renderer = nullptr;
        const SoftwareDrawTarget* picture = nullptr;
    };
    virtual SoftwareFrame LastSoftwareFrame() { return {}; }
};

}  // namespace engine
