/*
 * Decodes a whole WAV or OGG Vorbis image held in memory into native-endian 16-bit samples,
 * keeping the source's rate and channel count. The WAV path lets SDL parse the bytes and converts
 * only when the sample format differs. The Vorbis path feeds vorbisfile through callbacks over a
 * read position and appends blocks until the stream ends. Both trim to whole frames, which
 * AudioClip's constructor insists on, and both release library resources through destructors, so a
 * throw part way leaks nothing.
 */
#include "engine/audio/AudioDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Owns the buffer SDL allocates for the samples, so that each return and throw after loading frees
// it. SDL_FreeWAV ignores null, which covers a load that failed.
struct WavBuffer {
    Uint8* data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

// Vorbisfile reads through these callbacks, so a clip decodes straight from the bytes in memory.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

// Follows fread: copies whole items only and returns how many. With 10 bytes left, a request for 5
// items of 4 bytes copies 8 bytes and returns 2; 0 means the end.
size_t StreamRead(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    std::size_t items = std::min(count, (s.bytes.size() - s.pos) / size);
    if (items == 0) return 0;
    std::memcpy(out, s.bytes.data() + s.pos, items * size);
    s.pos += items * size;
    return items;
}

// Follows fseek: 0 on success, -1 on failure with the position left as it was. The end itself is a
// valid target, since vorbisfile seeks there to learn the size, but one byte past it is not. This
// keeps pos within the size, so the subtraction in StreamRead cannot wrap.
int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s.bytes.size());
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s.bytes.size())) return -1;
    s.pos = static_cast<std::size_t>(target);
    return 0;
}

long StreamTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

std::string VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not Vorbis data";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "invalid Vorbis header";
        case OV_EFAULT: return "internal decoder fault";
        case OV_EBADLINK: return "corrupt stream link";
        case OV_EINVAL: return "invalid stream";
        default: return "decoder error " + std::to_string(code);
    }
}

}  // namespace

AudioDecoder::Result AudioDecoder::Wav(std::span<const std::uint8_t> bytes) {
    // The RIFF header, a "fmt " chunk and the "data" chunk header: no WAV file is shorter.
    constexpr std::size_t minimalHeader = 44;
    if (bytes.size() < minimalHeader) {
        throw std::runtime_error("WAV: " + std::to_string(bytes.size()) + " bytes is too short for a WAV header");
    }
    // SDL_RWFromConstMem takes its size as an int, so a larger size would not survive the cast
    // below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("WAV data too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw std::runtime_error(std::string("WAV: ") + SDL_GetError());
    SDL_AudioSpec wav{};
    WavBuffer buf;
    Uint32 len = 0;
    // The 1 makes SDL close rw itself, on failure too, so it must not be closed again here.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf.data, &len)) throw std::runtime_error(std::string("WAV: ") + SDL_GetError());
    if (wav.freq <= 0 || wav.channels == 0) throw std::runtime_error("WAV: no audio format");

    // Whatever the file's sample format, convert to 16-bit at the same rate and channel count.
    SDL_AudioCVT cvt;
    // Gives 0 when the samples already are native 16-bit, 1 when a conversion is needed and a
    // negative value on error.
    int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq);
    if (built < 0) throw std::runtime_error(std::string("WAV: ") + SDL_GetError());
    // For 16-bit stereo a frame is 4 bytes, so a length of 4098 is cut to 4096 below.
    std::size_t frameIn = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    len -= static_cast<Uint32>(len % frameIn);  // a trailing partial frame carries no sound
    Result out;
    out.frequency = wav.freq;
    out.channels = wav.channels;
    // Cut right after its header: no samples, whatever their format (nothing to convert).
    if (len == 0) return out;
    if (built == 0) {
        out.samples.resize(len / sizeof(std::int16_t));
        std::memcpy(out.samples.data(), buf.data, out.samples.size() * sizeof(std::int16_t));
        return out;
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate size, len
    // times len_mult. With a len_mult of 4, 1000 input bytes need 4000. The division checks that
    // this product fits cvt's int sizes without overflowing.
    if (len > static_cast<Uint32>(INT_MAX / std::max(cvt.len_mult, 1))) throw std::runtime_error("WAV data too large");
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buf.data, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) < 0) throw std::runtime_error(std::string("WAV: ") + SDL_GetError());
    // len_cvt is the size after conversion and can be smaller than the work buffer.
    out.samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(std::int16_t));
    return out;
}

AudioDecoder::Result AudioDecoder::OggVorbis(std::span<const std::uint8_t> bytes) {
    MemoryStream stream{bytes, 0};
    // The null close callback leaves the stream to this function, whose local it is.
    ov_callbacks callbacks{StreamRead, StreamSeek, nullptr, StreamTell};
    OggVorbis_File vf;
    int opened = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks);
    if (opened < 0) throw std::runtime_error("OGG: " + VorbisError(opened));
    // Set up only once opening has succeeded; declared after stream and vf, it clears the decoder
    // before either goes away.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&vf, ov_clear);

    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->rate <= 0 || info->rate > INT_MAX || info->channels <= 0) {
        throw std::runtime_error("OGG: no audio format");
    }
    Result out;
    out.frequency = static_cast<int>(info->rate);
    out.channels = info->channels;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // Only a hint to save reallocations: the total is negative on error, and the loop below sets
    // the real size.
    if (total > 0) out.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(out.channels));

    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::vector<char> chunk(8192);
    int link = 0;
    for (;;) {
        // Asks for signed 2-byte samples. The result counts bytes for all channels together, so a
        // full 8192-byte chunk is 4096 samples, or 2048 stereo frames.
        long got = ov_read(&vf, chunk.data(), static_cast<int>(chunk.size()), bigEndian, 2, 1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        if (got < 0) throw std::runtime_error("OGG: " + VorbisError(static_cast<int>(got)));
        // One file may chain several streams, and ov_read reports which one the block came from. A
        // clip has a single rate and channel count, so a link that differs cannot be appended.
        vorbis_info* linkInfo = ov_info(&vf, link);
        if (!linkInfo || linkInfo->rate != info->rate || linkInfo->channels != info->channels) {
            throw std::runtime_error("OGG: chained streams of different formats");
        }
        std::size_t count = static_cast<std::size_t>(got) / sizeof(std::int16_t);
        std::size_t at = out.samples.size();
        out.samples.resize(at + count);
        std::memcpy(out.samples.data() + at, chunk.data(), count * sizeof(std::int16_t));
    }
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<std::size_t>(out.channels));
    return out;
}

}  // namespace engine
