#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

// Plays voices through SDL_mixer, one mixer channel per voice. Each clip is converted once to
// the output format (and to the rate its pitch asks for) while voices use it. Volume and mute
// follow the voice at once; pitch applies when a voice starts, and a change of loop while it
// plays is followed at the end of the clip. Only one can be open at a time.
class SdlAudioDevice final : public AudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        int chunkSize = 1024;
        int mixerChannels = 16;  // grows when every channel is busy
    };

    // Throws std::runtime_error when no audio output opens (no driver, no device, one open).
    SdlAudioDevice();
    explicit SdlAudioDevice(Options options);
    ~SdlAudioDevice() override;

    std::string_view Name() const override { return "sdl"; }
    // The output the mixer opened with.
    int Frequency() const { return frequency_; }
    int OutputChannels() const { return outputChannels_; }
    // Mixer channels sounding right now.
    int ChannelsPlaying() const;

    void Update(double now) override;

protected:
    void OnVoiceStarted(VoiceId id, const Voice& voice) override;
    void OnVoiceStopped(VoiceId id, const Voice& voice) override;
    void OnVoiceChanged(VoiceId id, const Voice& voice, const VoiceParams& before) override;

private:
    using ChunkKey = std::pair<std::uint64_t, int>;  // clip instance, source rate
    struct Chunk {
        Ref<AudioClip> clip;
        std::vector<std::uint8_t> data;
        Mix_Chunk* chunk = nullptr;
        int users = 0;
    };
    struct Output {
        ChunkKey key{};
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        bool loopingChannel = false;
    };

    Mix_Chunk* Acquire(const Voice& voice, ChunkKey& key);
    void Release(const ChunkKey& key);
    void StartChannel(VoiceId id, Output& out, bool loop, const VoiceParams& params);
    void HaltIfOwned(VoiceId id, Output& out);
    int FreeChannel();
    static int MixerVolume(const VoiceParams& params);

    std::map<ChunkKey, Chunk> chunks_;
    std::unordered_map<VoiceId, Output> outputs_;
    std::vector<VoiceId> channelOwner_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    std::uint16_t format_ = 0;
};

}  // namespace engine
