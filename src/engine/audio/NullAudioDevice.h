#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing and keeps time: the device of tests and of the headless program.
class NullAudioDevice final : public AudioDevice {
public:
    std::string_view Name() const override { return "null"; }
};

}  // namespace engine
