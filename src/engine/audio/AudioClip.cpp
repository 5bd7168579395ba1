/*
 * Builds clips from raw samples, encoded bytes or a file, and each path ends in the one
 * constructor that checks the format. FromFile reads the file and hands over to FromBytes, which
 * picks a decoder by extension and passes its result to FromPcm16. The samples stay fixed after
 * construction, so the length and the float copy are worked out from them on demand.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/AudioDecoder.h"

namespace engine {

namespace {

// Drops one leading dot and lowers the case, so ".OGG" and "ogg" both compare as "ogg". The lambda
// takes unsigned char because std::tolower is undefined for negative char values.
std::string NormalisedExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string out(extension);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : frequency_(frequency), channels_(channels), samples_(std::move(samples)) {
    if (frequency < 1) throw std::invalid_argument("audio clip '" + name + "': frequency must be at least 1");
    if (channels < 1) throw std::invalid_argument("audio clip '" + name + "': channel count must be at least 1");
    // Relies on the channel check above, without which this would divide by zero. Five samples in
    // two channels leave a remainder of 1 and are refused.
    if (samples_.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip '" + name + "': samples are not a whole number of frames");
    }
    SetName(std::move(name));
}

Ref<AudioClip> AudioClip::FromPcm16(std::string name, int frequency, int channels, std::vector<std::int16_t> samples) {
    return MakeRef<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

Ref<AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes, std::string_view extension) {
    std::string ext = NormalisedExtension(extension);
    AudioDecoder::Result decoded;
    try {
        if (ext == "wav") decoded = AudioDecoder::Wav(bytes);
        else if (ext == "ogg") decoded = AudioDecoder::OggVorbis(bytes);
        else throw std::invalid_argument("audio clip '" + name + "': unsupported format '" + std::string(extension) + "'");
    } catch (const std::runtime_error& e) {
        // Only decoder failures gain the clip name here; the std::invalid_argument for an unknown
        // extension is a logic_error and passes through unchanged.
        throw std::runtime_error("audio clip '" + name + "' does not decode: " + e.what());
    }
    return FromPcm16(std::move(name), decoded.frequency, decoded.channels, std::move(decoded.samples));
}

Ref<AudioClip> AudioClip::FromBytes(std::string name, std::string_view bytes, std::string_view extension) {
    return FromBytes(std::move(name),
                     std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                     extension);
}

Ref<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open audio file '" + path + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read audio file '" + path + "'");
    std::filesystem::path p(path);
    return FromBytes(p.stem().string(), std::string_view(bytes), p.extension().string());
}

bool AudioClip::IsSupportedExtension(std::string_view extension) {
    std::string ext = NormalisedExtension(extension);
    return ext == "wav" || ext == "ogg";
}

const std::vector<std::string>& AudioClip::Extensions() {
    static const std::vector<std::string> extensions{".wav", ".ogg"};
    return extensions;
}

// Divides in double and narrows last: 66150 frames at 44100 Hz give 1.5.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(SampleFrames()) / frequency_); }

std::vector<float> AudioClip::PcmFloat() const {
    std::vector<float> out(samples_.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::transform(samples_.begin(), samples_.end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return out;
}

}  // namespace engine
