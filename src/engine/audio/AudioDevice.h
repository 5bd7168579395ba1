#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceParams.h"
#include "engine/audio/VoiceClock.h"
#include "engine/core/Ref.h"

namespace engine {

// Where sound sources play. Every device keeps the same time for its voices (VoiceClock on
// the real clock handed in as `now`), so playing, looping and stopping read the same on all
// of them; a device that makes sound follows the voices with its output hooks.
//
// A voice lives from Play until Stop, finished or not; ids are never reused, and an id the
// device does not know reads as stopped.
class AudioDevice {
public:
    using VoiceId = std::uint64_t;

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    virtual std::string_view Name() const = 0;

    // Throws NullReferenceError for an absent clip.
    VoiceId Play(const Ref<AudioClip>& clip, const VoiceParams& params, double now);
    void Stop(VoiceId id);
    void StopAll();
    // Volume and mute apply at once; pitch and loop from now on.
    void SetParams(VoiceId id, const VoiceParams& params, double now);

    bool IsPlaying(VoiceId id, double now) const;
    // Seconds into the clip; 0 for a stopped voice.
    double Position(VoiceId id, double now) const;
    std::size_t VoiceCount() const { return voices_.size(); }

    // Once a frame, late.
    virtual void Update(double now) { (void)now; }

protected:
    struct Voice {
        Ref<AudioClip> clip;
        VoiceParams params;
        VoiceClock clock;
    };

    virtual void OnVoiceStarted(VoiceId id, const Voice& voice) { (void)id, (void)voice; }
    virtual void OnVoiceStopped(VoiceId id, const Voice& voice) { (void)id, (void)voice; }
    virtual void OnVoiceChanged(VoiceId id, const Voice& voice, const VoiceParams& before) {
        (void)id, (void)voice, (void)before;
    }

    const Voice* FindVoice(VoiceId id) const;

private:
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace engine
