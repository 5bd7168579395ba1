/*
 * Runs a scene in an SDL window, from opening it to turning its events into input and its frames
 * into pixels. Open picks one of two drawing routes, and software_ remembers the choice: null
 * means the scene is drawn into the texture frame_ on the graphics device, non-null means it is
 * rasterised in memory and uploaded to frame_. Present then stretches frame_ into the window.
 * Start must come first, since the window and renderer stay null until then. Handle and Present
 * share presentDue_, through which a window event forces an unchanged frame to be shown again.
 */
#include "engine/backend/SdlBackend.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/App.h"
#include "engine/backend/ImageFile.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/SdlDrawTarget.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/backend/SystemLibraryPin.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// SDL numbers the buttons left 1, middle 2, right 3; here they become 0, 2 and 1. Other buttons
// keep SDL's number, which starts at 4, so they cannot collide with these three.
int PointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdlButton;
    }
}

}  // namespace

SdlBackend::SdlBackend() : SdlBackend(Settings{}) {}

SdlBackend::SdlBackend(Settings settings) : settings_(std::move(settings)) {}

// Tears down in the reverse order of Open. renderer_ was built on *target_, and the texture
// belongs to sdl_, which belongs to the window. The checks let this run after an Open that threw
// halfway, or with no Open at all.
SdlBackend::~SdlBackend() {
    renderer_.reset();
    target_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0 || !info.name) return {};
    return info.name;
}

// Each handle is stored in its member as soon as it exists, so a throw at any step leaves the
// cleanup to the destructor.
void SdlBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() + "); run with --headless");
    }
    // SDL counts the starts of a subsystem, so the destructor may quit video only if this start
    // succeeded.
    videoStarted_ = true;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings_.windowWidth, settings_.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // A failed accelerated renderer is only a warning, because the software one is tried next; the
    // failure of that one is fatal.
    if (!settings_.software) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!sdl_) Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    }
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    // Asks the renderer what it really is instead of trusting the flags requested. Render-target
    // support is required too, since the accelerated route draws into frame_ as a target.
    bool accelerated = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
                       !(info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (accelerated) {
        frame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Screen::Width(), Screen::Height());
    } else {
        // SDL's own software renderer is far too slow for a frame of pictures (and SDL_RENDER_DRIVER
        // may have chosen it): the frame is drawn by our rasteriser and handed over in one upload.
        frame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Screen::Width(), Screen::Height());
    }
    if (!frame_) throw std::runtime_error(std::string("cannot make the frame picture: ") + SDL_GetError());
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    if (accelerated) {
        target_ = std::make_unique<SdlDrawTarget>(sdl_, Screen::Width(), Screen::Height());
    } else {
        auto software = std::make_unique<SoftwareDrawTarget>(Screen::Width(), Screen::Height());
        // A second, non-owning pointer, taken before the move empties the local one. It lives as
        // long as target_.
        software_ = software.get();
        target_ = std::move(software);
    }
    renderer_ = std::make_unique<Renderer>(*target_);
    Log::Info("window " + std::to_string(settings_.windowWidth) + "x" + std::to_string(settings_.windowHeight) +
              ", renderer " + RendererName() + (software_ ? ", frames drawn in software" : ""));
}

// The window is opened first, so when Open throws, neither text input nor the sound device has
// been touched.
void SdlBackend::Start(App& app) {
    Open();
    SDL_StartTextInput();
    app.GetScene().Service<AudioSystem>().UseSdlDevice();
    SystemLibraryPin::PinLoaded();
}

// Scales window points to output pixels, then lets the letterbox map those to the canvas. In a
// 1280x720 window with a 2560x1440 output both scales are 2, so the point (640, 360) becomes pixel
// (1280, 720), the middle of the output. A zero window size falls back to a scale of 1 rather than
// dividing by zero.
Vec2 SdlBackend::WindowToScreen(float x, float y) const {
    // Window coordinates are points; the letterbox is in output pixels (they differ on HiDPI).
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    float sx = ww > 0 ? static_cast<float>(ow) / ww : 1;
    float sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
    Letterbox box = Letterbox::Fit(ow, oh, Screen::Width(), Screen::Height());
    return box.ToCanvas({x * sx, y * sy}, Screen::Height());
}

// Drains the whole event queue and returns false once a quit was among the events; those queued
// after the quit are still handled. With no window it reports that the loop may go on.
bool SdlBackend::PumpEvents(App& app) {
    if (!window_) return true;
    Input& input = app.GetScene().Service<Input>();
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input, quit);
    return !quit;
}

void SdlBackend::Handle(const SDL_Event& e, Input& input, bool& quit) {
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // A reset can lose what the textures held, so the renderer is told its last picture no
            // longer counts, and the next frame is presented even if the scene stood still.
            if (renderer_) renderer_->Invalidate();
            presentDue_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                presentDue_ = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The key-up events will go to another window, so every held action is let go
                // here.
                for (auto& c : keys_.ReleaseAll()) input.SetAction(c.action, c.pressed);
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE && touchFinger_ < 0) {
                input.PointerLost();
            }
            break;
        // Touch comes in as finger events; SDL's mouse copies of them are dropped so that a tap
        // is one press.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(WindowToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = WindowToScreen(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) input.PointerDown(p, PointerButton(e.button.button));
            else input.PointerUp(p, PointerButton(e.button.button));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Undoes the system's flipped ("natural") scrolling: a flipped preciseY of 1 is passed
            // on as -1.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.PointerScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down claims the pointer, and -1 means no finger has it.
            if (e.type == SDL_FINGERDOWN && touchFinger_ < 0) touchFinger_ = e.tfinger.fingerId;
            if (e.tfinger.fingerId != touchFinger_) break;  // one pointer: the first finger
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            // Finger positions are fractions of the window, so they are first turned into points:
            // 0.5 across a 1280-point window is 640.
            Vec2 p = WindowToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            if (e.type == SDL_FINGERDOWN) {
                input.TouchDown(p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.PointerMove(p);
            } else {
                input.PointerUp(p);
                input.PointerLost();  // a lifted finger hovers nothing
                // Frees the pointer for the next finger that comes down. One already resting on
                // the screen does not take over, because only SDL_FINGERDOWN claims it.
                touchFinger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // A key typed into a focused field is text only (a space must not also hurry the
            // dialogue); letting go of a key always counts, so nothing stays held.
            if (!down || !input.IsTypingText()) {
                for (auto& c : keys_.OnKey(e.key.keysym.sym, down)) input.SetAction(c.action, c.pressed);
            }
            if (!down) break;
            // Backspace acts on key repeats too, so holding it keeps deleting; Enter ignores them,
            // so holding it submits once.
            if (e.key.keysym.sym == SDLK_BACKSPACE) input.Backspace();
            else if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && !e.key.repeat) input.SubmitText();
            break;
        }
        case SDL_TEXTINPUT: input.TypeText(e.text.text); break;
        default: break;
    }
}

// Returns the seconds since the previous call, sleeping first when the frame came too early. At 60
// frames per second the minimum is about 16.7 ms; after 5 ms of work it sleeps 11 ms, the fraction
// being cut off.
double SdlBackend::NextDelta() {
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double minimum = settings_.maxFramesPerSecond > 0 ? 1.0 / settings_.maxFramesPerSecond : 0;
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero marks the first call, which has nothing to measure from and returns one nominal frame:
    // the minimum, or 1/60 s when no frame limit is set.
    if (lastCounter_ == 0) {
        lastCounter_ = now;
        return minimum > 0 ? minimum : 1.0 / 60.0;
    }
    double delta = static_cast<double>(now - lastCounter_) / frequency;
    // Without vsync (a virtual display) the loop would spin: hold it to the frame rate.
    if (delta < minimum) {
        SDL_Delay(static_cast<Uint32>((minimum - delta) * 1000.0));
        // The clock is read again because SDL_Delay may oversleep; the delta holds the time that
        // really passed.
        now = SDL_GetPerformanceCounter();
        delta = static_cast<double>(now - lastCounter_) / frequency;
    }
    lastCounter_ = now;
    return delta;
}

// Draws the scene into frame_, then shows frame_ in the window unless nothing changed and nothing
// asked for it.
void SdlBackend::Present(Scene& scene) {
    if (!sdl_) return;
    if (software_) {
        renderer_->Draw(scene);
        SDL_Surface* s = software_->Surface();
        // For a still frame the upload is skipped, as frame_ already holds the same pixels.
        if (!renderer_->LastFrame().still) SDL_UpdateTexture(frame_, nullptr, s->pixels, s->pitch);
    } else {
        SDL_SetRenderTarget(sdl_, frame_);
        renderer_->Draw(scene);
        // Back to the window as target: the clear and copy below must land there and not in
        // frame_.
        SDL_SetRenderTarget(sdl_, nullptr);
    }
    // A still frame is what the window shows already: shown again only when the window asks.
    if (renderer_->LastFrame().still && !presentDue_) {
        drawn_ = true;
        return;
    }
    presentDue_ = false;
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    // Fitted again at each present, so a resized window needs no more than presentDue_.
    box_ = Letterbox::Fit(ow, oh, Screen::Width(), Screen::Height());
    SDL_RenderSetClipRect(sdl_, nullptr);
    // The clear colour is what shows as the black bars around the picture.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_Rect dst{box_.x, box_.y, box_.width, box_.height};
    // The frame replaces what is below it, whatever alpha its pixels ended up with.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, frame_, nullptr, &dst);
    SDL_RenderPresent(sdl_);
    drawn_ = true;
}

// Empty on the accelerated route and before the first Present. The pointers stay owned by the
// backend, so they must not outlive it.
Backend::SoftwareFrame SdlBackend::LastSoftwareFrame() {
    if (!software_ || !drawn_) return {};
    return {renderer_.get(), software_};
}

// Saves frame_ or the rasteriser's surface at canvas size. Returns false without a renderer, or
// when the pixels cannot be read back.
bool SdlBackend::Screenshot(Scene& scene, const std::string& path) {
    if (!sdl_) return false;
    // The picture of the canvas itself, without the bars, so it matches the headless one.
    if (!drawn_) Present(scene);
    if (software_) {
        ImageFile::Save(software_->Surface(), path);
        return true;
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_CreateRGBSurfaceWithFormat(0, Screen::Width(), Screen::Height(), 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!s) return false;
    // SDL reads pixels from the current target, so frame_ is bound for the read. The window is
    // bound again before the result is checked, so a failed read does not leave later drawing
    // going into frame_.
    SDL_SetRenderTarget(sdl_, frame_);
    int read = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    SDL_SetRenderTarget(sdl_, nullptr);
    if (read != 0) return false;
    ImageFile::Save(s.get(), path);
    return true;
}

}  // namespace engine
