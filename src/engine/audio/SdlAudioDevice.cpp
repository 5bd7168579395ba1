/*
 * Makes voices audible through SDL_mixer while the base class's clocks decide what counts as
 * playing. A starting voice acquires a chunk, its clip converted to the output format at a rate
 * that includes the pitch, and then a mixer channel. Chunks are shared by clip and rate and
 * counted by users; channelOwner_ and outputs_ link channels and voices in both directions. A
 * voice that gets no chunk or channel stays silent but keeps its time. Update brings the channels
 * back in line with the clocks when looping changes.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StderrSilencer.h"

namespace engine {

namespace {
// SDL_mixer has one output per process.
bool mixerOpen = false;

// SDL_mixer, and the two dozen codec and system libraries it brings, is loaded when the first
// device opens rather than at every start: headless runs and tools never play a sound.
struct MixerLibrary {
    // Each pointer takes its type from the SDL_mixer header, so calls through it are checked like
    // direct ones.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
};

// Throws std::runtime_error when the library or one of its functions cannot be found. Kept
// loaded to the end of the process.
const MixerLibrary& Mixer() {
    // Filled once, on the first call. If the lambda throws, the static stays uninitialised and the
    // next call tries again.
    static const MixerLibrary library = [] {
        void* handle = dlopen(FS_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(std::string("cannot load ") + FS_MIXER_LIBRARY + ": " + dlerror());
        MixerLibrary m;
        auto bind = [&](auto& fn, const char* name) {
            // A missing function fails here by name rather than as a null call during play.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            if (!fn) throw std::runtime_error(std::string(FS_MIXER_LIBRARY) + " has no " + name);
        };
        bind(m.OpenAudio, "Mix_OpenAudio");
        bind(m.QuerySpec, "Mix_QuerySpec");
        bind(m.AllocateChannels, "Mix_AllocateChannels");
        bind(m.HaltChannel, "Mix_HaltChannel");
        bind(m.FreeChunk, "Mix_FreeChunk");
        bind(m.CloseAudio, "Mix_CloseAudio");
        bind(m.Playing, "Mix_Playing");
        bind(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        bind(m.Volume, "Mix_Volume");
        bind(m.PlayChannelTimed, "Mix_PlayChannelTimed");
        return m;
    }();
    return library;
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() : SdlAudioDevice(Options{}) {}

SdlAudioDevice::SdlAudioDevice(Options options) {
    if (mixerOpen) throw std::runtime_error("SDL audio: a device is already open");
    // Loaded before SDL audio is started, so a missing library throws with nothing to undo.
    const MixerLibrary& mixer = Mixer();
    std::string error;
    {
        // Without a sound card the system's audio libraries print a page of diagnostics while
        // SDL probes them; the one line that matters is the error we report.
        StderrSilencer quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            error = SDL_GetError();
        } else if (mixer.OpenAudio(options.frequency, AUDIO_S16SYS, options.channels, options.chunkSize) < 0) {
            error = Mix_GetError();
            // The destructor does not run when this constructor throws, so the subsystem started
            // above is shut down here.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    // Thrown outside the block, after stderr has been restored.
    if (!error.empty()) throw std::runtime_error("SDL audio: " + error);
    Uint16 format = 0;
    // The mixer may have opened with other values than requested. Acquire converts to what is
    // reported here.
    Mixer().QuerySpec(&frequency_, &format, &outputChannels_);
    format_ = format;
    // The mixer returns the number of channels it now has, and the owner table is sized to match;
    // owner 0 means none, as voice ids start at 1.
    int count = Mixer().AllocateChannels(std::max(options.mixerChannels, 1));
    channelOwner_.assign(static_cast<std::size_t>(count), 0);
    mixerOpen = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Silence every channel before the buffers they read go away.
    Mixer().HaltChannel(-1);
    for (auto& [_, c] : chunks_) Mixer().FreeChunk(c.chunk);
    chunks_.clear();
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

int SdlAudioDevice::ChannelsPlaying() const { return Mixer().Playing(-1); }

// Scales to the mixer's integer range, whose maximum is 128: a volume of 0.5 gives 64. Mute gives
// 0, so a muted voice's channel runs on and is heard again from where it has got to.
int SdlAudioDevice::MixerVolume(const VoiceParams& params) {
    if (params.mute || !std::isfinite(params.volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(params.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Returns a chunk for the voice and counts it as a user, or null if it cannot be played. A key is
// filled in once the rate is accepted, but only a non-null result has to be paired with Release.
Mix_Chunk* SdlAudioDevice::Acquire(const Voice& voice, ChunkKey& key) {
    const AudioClip& clip = *voice.clip.Get();
    // Pitch is applied as a change of source rate: a 44100 Hz clip at pitch 1.5 is treated as
    // 66150 Hz, and converting that to the output rate makes it shorter and higher. The sign is
    // dropped, so -1 sounds like 1.
    double rate = clip.Frequency() * std::abs(static_cast<double>(voice.params.pitch));
    // A rate the converter cannot take plays silently; the voice keeps its time all the same.
    if (!std::isfinite(rate) || rate < 1 || rate > 16.0 * frequency_ || clip.SampleFrames() == 0) return nullptr;
    // Rounded to a whole rate, so pitches that differ by less than that share one converted chunk.
    key = {clip.InstanceId(), static_cast<int>(std::lround(rate))};
    auto found = chunks_.find(key);
    if (found != chunks_.end()) {
        ++found->second.users;
        return found->second.chunk;
    }

    const auto& pcm = clip.Pcm16();
    std::size_t bytes = pcm.size() * sizeof(std::int16_t);
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(std::min(clip.Channels(), 255)), key.second,
                                  format_, static_cast<Uint8>(outputChannels_), frequency_);
    if (built < 0 || bytes > static_cast<std::size_t>(INT_MAX / std::max(cvt.len_mult, 1))) {
        Log::Error("cannot convert audio clip '" + clip.Name() + "' for output: " + SDL_GetError());
        return nullptr;
    }
    Chunk c;
    c.clip = voice.clip;
    // The conversion runs in place, so the buffer is sized for its largest stage; without a
    // conversion the samples fit as they are.
    c.data.resize(bytes * static_cast<std::size_t>(built ? cvt.len_mult : 1));
    std::memcpy(c.data.data(), pcm.data(), bytes);
    std::size_t length = bytes;
    if (built) {
        cvt.buf = c.data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Error("cannot convert audio clip '" + clip.Name() + "' for output: " + SDL_GetError());
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8) * static_cast<std::size_t>(outputChannels_);
    // Cuts to whole output frames: at 16-bit stereo, 4 bytes each, 1002 bytes become 1000.
    length -= length % frame;
    if (length == 0) return nullptr;
    // The mixer does not copy raw data, so the chunk points into c.data. Moving c into the map
    // keeps the vector's heap buffer, and the pointer with it, but the data must not be resized
    // while the chunk exists.
    c.chunk = Mixer().QuickLoad_RAW(c.data.data(), static_cast<Uint32>(length));
    if (!c.chunk) {
        Log::Error("cannot make a mixer chunk of audio clip '" + clip.Name() + "': " + Mix_GetError());
        return nullptr;
    }
    c.users = 1;
    return chunks_.emplace(key, std::move(c)).first->second.chunk;
}

// Gives back one use. Going from 2 users to 1 keeps the chunk; from 1 to 0 frees it and its
// samples.
void SdlAudioDevice::Release(const ChunkKey& key) {
    auto it = chunks_.find(key);
    if (it == chunks_.end() || --it->second.users > 0) return;
    // Only voices that are gone used it, and their channels were halted with them.
    Mixer().FreeChunk(it->second.chunk);
    chunks_.erase(it);
}

// Takes the first channel that is not sounding. If it still belongs to a voice whose sound ran
// out, that voice's link is cut, so it cannot later halt or adjust the new owner's sound. With all
// channels busy the count doubles, so 8 become 16 and channel 8 is returned; -1 means the mixer
// gave no more.
int SdlAudioDevice::FreeChannel() {
    for (std::size_t c = 0; c < channelOwner_.size(); ++c) {
        if (Mixer().Playing(static_cast<int>(c))) continue;
        if (VoiceId owner = channelOwner_[c]) {
            auto it = outputs_.find(owner);
            if (it != outputs_.end()) it->second.channel = -1;
            channelOwner_[c] = 0;
        }
        return static_cast<int>(c);
    }
    int first = static_cast<int>(channelOwner_.size());
    int count = Mixer().AllocateChannels(std::max(first * 2, 1));
    channelOwner_.resize(static_cast<std::size_t>(count), 0);
    return first < count ? first : -1;
}

void SdlAudioDevice::StartChannel(VoiceId id, Output& out, bool loop, const VoiceParams& params) {
    int channel = FreeChannel();
    if (channel < 0) return;
    // The volume goes first so that no sample of the new voice mixes at the channel's old one.
    Mixer().Volume(channel, MixerVolume(params));
    // A loop count of -1 repeats until halted and 0 plays once; the last -1 sets no time limit.
    if (Mixer().PlayChannelTimed(channel, out.chunk, loop ? -1 : 0, -1) < 0) {
        Log::Error(std::string("cannot play a sound: ") + Mix_GetError());
        return;
    }
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    out.channel = channel;
    out.loopingChannel = loop;
}

void SdlAudioDevice::HaltIfOwned(VoiceId id, Output& out) {
    if (out.channel < 0) return;
    auto c = static_cast<std::size_t>(out.channel);
    // Ownership is checked first because the channel may have passed to another voice.
    if (c < channelOwner_.size() && channelOwner_[c] == id) {
        Mixer().HaltChannel(out.channel);
        channelOwner_[c] = 0;
    }
    out.channel = -1;
}

void SdlAudioDevice::OnVoiceStarted(VoiceId id, const Voice& voice) {
    Output out;
    out.chunk = Acquire(voice, out.key);
    if (out.chunk) StartChannel(id, out, voice.params.loop, voice.params);
    // Stored even without a chunk or channel, so a looping voice that found no channel can be
    // retried by Update.
    outputs_.insert_or_assign(id, out);
}

void SdlAudioDevice::OnVoiceStopped(VoiceId id, const Voice&) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    Output out = it->second;
    outputs_.erase(it);
    // The halt must precede the release, which may free the samples the channel is reading.
    HaltIfOwned(id, out);
    if (out.chunk) Release(out.key);
}

void SdlAudioDevice::OnVoiceChanged(VoiceId id, const Voice& voice, const VoiceParams& before) {
    auto it = outputs_.find(id);
    if (it == outputs_.end() || it->second.channel < 0) return;
    if (channelOwner_[static_cast<std::size_t>(it->second.channel)] != id) return;
    // Compares the rounded mixer volumes, so a change too small to hear as a step costs no call. A
    // change of looping is left to Update.
    if (MixerVolume(voice.params) != MixerVolume(before)) Mixer().Volume(it->second.channel, MixerVolume(voice.params));
}

void SdlAudioDevice::Update(double now) {
    for (auto& [id, out] : outputs_) {
        const Voice* voice = FindVoice(id);
        if (!voice || !out.chunk) continue;
        // A voice sounds only if it has a channel, still owns it and the mixer is playing it; a
        // channel number alone can be out of date.
        bool sounding = out.channel >= 0 && channelOwner_[static_cast<std::size_t>(out.channel)] == id &&
                        Mixer().Playing(out.channel);
        bool playing = voice->clock.IsPlaying(now);
        // A looping channel never ends by itself, so the clock decides when to cut it. A channel
        // started to play once is left to run out.
        if (!playing && sounding && out.loopingChannel) {
            HaltIfOwned(id, out);  // looping was switched off and the clip has come to its end
        } else if (playing && voice->params.loop && !sounding) {
            StartChannel(id, out, true, voice->params);  // looping was switched on after the clip ended
        }
    }
}

}  // namespace engine
