#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/serial/StoreHooks.h"

namespace engine {

class AudioSystem;

// Plays a clip on the scene's audio device. Settings changed while it plays apply to the
// sound at once. It stops when its node is deactivated or it is removed.
class AudioSource : public Component, public StoreHooks {
public:
    void Fields(FieldVisitor& v) override;
    // A loaded volume is kept within [0, 1] like a set one.
    void OnAfterLoad() override;

    Ref<AudioClip> Clip() const { return clip_; }
    // A different clip stops what plays.
    void SetClip(Ref<AudioClip> clip);

    float Volume() const { return volume_; }
    // Kept within [0, 1]; throws std::invalid_argument for a value that is not finite.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // Throws std::invalid_argument for a value that is not finite.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip whenever the source becomes active.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // From the start of the clip. Nothing happens without a live clip, or while the node is
    // inactive or the source disabled (a warning says so).
    void Play();
    void Stop();
    // True right after Play, until a clip that does not loop has played to its end.
    bool IsPlaying() const;
    // Seconds into the clip; 0 when not playing.
    float Time() const;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    AudioSystem* System() const;
    // The device that plays this source's voice, or null when it has none any more.
    AudioDevice* VoiceDevice() const;
    VoiceParams Params() const;
    void PushParams();

    Ref<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    AudioDevice::VoiceId voice_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
