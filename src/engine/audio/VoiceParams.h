#pragma once

namespace engine {

// How a voice sounds. Volume is 0 to 1; pitch scales the playback rate (and so the duration).
struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
};

}  // namespace engine
