/*
 * Holds the playback settings of a component and at most one voice on the scene's audio device.
 * Play hands the clip and settings to the device and remembers the voice id with the device
 * generation; later calls go through VoiceDevice, which yields null once that pair is no longer
 * valid. Setters store their value first and then push the full set of parameters to a live voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::AudioSource, engine::ExecutionOrder::Default);

namespace engine {

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("mute", mute_);
    v.Field("playOnAwake", playOnAwake_);
}

// Loading fills the fields directly, past SetVolume, so its range is applied here.
void AudioSource::OnAfterLoad() { volume_ = std::clamp(volume_, 0.0f, 1.0f); }

void AudioSource::SetClip(Ref<AudioClip> clip) {
    // Setting the same clip again leaves the current sound running.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) throw std::invalid_argument("audio volume must be finite");
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) throw std::invalid_argument("audio pitch must be finite");
    pitch_ = pitch;
    PushParams();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

void AudioSource::Play() {
    // Comes before the checks, so a Play that is refused still ends the earlier sound, and a
    // source never has two voices.
    Stop();
    if (!clip_ || !IsAlive()) return;
    Node* node = NodeRef().Get();
    if (!node || !node->IsAlive()) return;
    if (!Enabled() || !node->ActiveInHierarchy()) {
        Log::Warning("cannot play a disabled audio source on '" + node->Name() + "'");
        return;
    }
    AudioSystem& system = node->GetScene().Service<AudioSystem>();
    voice_ = system.Device().Play(clip_, Params(), system.Now());
    // Voice ids start at 1 on each device, so the id alone could match another source's voice
    // after a device change. The generation tells them apart.
    generation_ = system.DeviceGeneration();
}

void AudioSource::Stop() {
    if (AudioDevice* device = VoiceDevice()) device->Stop(voice_);
    // Cleared even when the device is gone, so a stale id is not kept.
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = VoiceDevice();
    return device && device->IsPlaying(voice_, System()->Now());
}

float AudioSource::Time() const {
    AudioDevice* device = VoiceDevice();
    return device ? static_cast<float>(device->Position(voice_, System()->Now())) : 0.0f;
}

void AudioSource::OnActivated() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDeactivated() { Stop(); }

void AudioSource::OnRemoved() { Stop(); }

AudioSystem* AudioSource::System() const {
    Node* node = NodeRef().Get();
    return node ? node->GetScene().FindService<AudioSystem>() : nullptr;
}

AudioDevice* AudioSource::VoiceDevice() const {
    // A removed source has stopped; its scene may be gone too.
    if (voice_ == 0 || !IsAlive()) return nullptr;
    AudioSystem* system = System();
    // A source started under generation 1 has no voice once SetDevice has moved the system to 2;
    // it then reads as stopped and its setters only store.
    if (!system || system->DeviceGeneration() != generation_) return nullptr;
    return &system->Device();
}

VoiceParams AudioSource::Params() const { return {volume_, pitch_, loop_, mute_}; }

void AudioSource::PushParams() {
    if (AudioDevice* device = VoiceDevice()) device->SetParams(voice_, Params(), System()->Now());
}

}  // namespace engine
