#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The formats clips are read from, decoded whole to interleaved 16-bit PCM. Each throws
// std::runtime_error with the decoder's reason when the bytes do not decode.
class AudioDecoder {
public:
    struct Result {
        int frequency = 0;
        int channels = 0;
        std::vector<std::int16_t> samples;
    };

    static Result Wav(std::span<const std::uint8_t> bytes);
    static Result OggVorbis(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
