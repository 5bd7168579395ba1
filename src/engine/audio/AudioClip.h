#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A decoded sound: interleaved 16-bit PCM at its own frequency and channel count. Clips are
// decoded whole when loaded, which suits short effects and music loops; WAV goes through
// SDL's reader, OGG Vorbis through libvorbisfile, so no audio device is needed to load one.
class AudioClip : public Asset {
public:
    AssetKind Kind() const override { return AssetKind::AudioClip; }

    // samples: interleaved frames. Throws std::invalid_argument for a frequency or channel
    // count below 1, or a sample count that is not a whole number of frames.
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    static Ref<AudioClip> FromPcm16(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    // Decodes a WAV or OGG Vorbis file's bytes; extension names the format ("wav", ".OGG").
    // Throws std::invalid_argument for another extension, std::runtime_error for bytes that
    // do not decode.
    static Ref<AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes, std::string_view extension);
    static Ref<AudioClip> FromBytes(std::string name, std::string_view bytes, std::string_view extension);
    // Reads and decodes a file; the clip is named after the file without folder and extension.
    static Ref<AudioClip> FromFile(const std::string& path);

    static bool IsSupportedExtension(std::string_view extension);
    // The file extensions FromBytes reads, with their dots: ".wav", ".ogg".
    static const std::vector<std::string>& Extensions();

    // Seconds.
    float Length() const;
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // Samples per channel.
    std::size_t SampleFrames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    const std::vector<std::int16_t>& Pcm16() const { return samples_; }
    // The samples scaled to [-1, 1], interleaved.
    std::vector<float> PcmFloat() const;

private:
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
