#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneService.h"

namespace engine {

class Scene;

// The scene's audio output: the device its sound sources play on, the null device unless
// one is set. Devices keep time on the scene's real clock.
class AudioSystem : public SceneService {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& Device() { return *device_; }
    const AudioDevice& Device() const { return *device_; }
    // Replaces the device; what played on the old one stops. Null sets the null device.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Plays on the SDL device from now on (true when it already does). When it cannot open,
    // logs a warning with the reason, keeps the current device and returns false.
    bool UseSdlDevice();
    // Changes with every SetDevice, so that a source can tell its voice belongs to a device
    // that is gone.
    std::uint64_t DeviceGeneration() const { return generation_; }

    // The clock voices keep time on: the scene's real time.
    double Now() const;

private:
    Scene& scene_;
    std::unique_ptr<AudioDevice> device_;
    std::uint64_t generation_ = 1;
    int hook_ = 0;
};

}  // namespace engine
