/*
 * Owns the scene's output device and drives its Update from an end-of-frame hook, with the scene's
 * real time as the clock. There is a device at all times, the null one by default, so callers need
 * no check.
 */
#include "engine/audio/AudioSystem.h"

#include <exception>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene) : scene_(scene), device_(std::make_unique<NullAudioDevice>()) {
    // The hook captures this, so the destructor has to remove it.
    hook_ = scene_.AddPhaseHook(FramePhase::EndOfFrame, [this] { device_->Update(Now()); });
}

AudioSystem::~AudioSystem() { scene_.RemovePhaseHook(hook_); }

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    // The old device's voices stop while it still exists; the new generation then makes sources
    // drop their ids.
    device_->StopAll();
    device_ = std::move(device);
    ++generation_;
}

bool AudioSystem::UseSdlDevice() {
    if (dynamic_cast<SdlAudioDevice*>(device_.get())) return true;
    std::unique_ptr<AudioDevice> sdl;
    try {
        // Built before SetDevice is called, so a constructor that throws leaves the current device
        // and its voices untouched.
        sdl = std::make_unique<SdlAudioDevice>();
    } catch (const std::exception& e) {
        Log::Warning(std::string("no sound output: ") + e.what() + " (the game goes on without sound)");
        return false;
    }
    SetDevice(std::move(sdl));
    return true;
}

double AudioSystem::Now() const { return scene_.GetTime().RealTimeSinceStart(); }

}  // namespace engine
