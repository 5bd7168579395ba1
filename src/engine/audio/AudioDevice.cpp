/*
 * Keeps the table of voices and their clocks, and tells a concrete device about changes through
 * the hooks. The table is updated before a hook runs, so a hook sees the new state. Whether a
 * voice plays is computed from its clock and the caller's time; reaching the end of a clip does
 * not remove it.
 */
#include "engine/audio/AudioDevice.h"

#include <vector>

#include "engine/core/NullReferenceError.h"

namespace engine {

AudioDevice::VoiceId AudioDevice::Play(const Ref<AudioClip>& clip, const VoiceParams& params, double now) {
    if (!clip) throw NullReferenceError("cannot play an absent audio clip");
    VoiceId id = nextId_++;
    Voice v{clip, params, {}};
    v.clock.Start(now, static_cast<double>(clip->SampleFrames()) / clip->Frequency(), params.pitch, params.loop);
    // The hook gets the stored voice, not the local one, which has been moved from.
    auto& stored = voices_.emplace(id, std::move(v)).first->second;
    OnVoiceStarted(id, stored);
    return id;
}

void AudioDevice::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Moved out before erasing, so the hook still has the voice's clip and parameters although
    // FindVoice no longer finds it.
    Voice v = std::move(it->second);
    voices_.erase(it);
    OnVoiceStopped(id, v);
}

void AudioDevice::StopAll() {
    // Stop erases from the map, which would invalidate a loop running over it, so the ids are
    // copied first.
    std::vector<VoiceId> ids;
    ids.reserve(voices_.size());
    for (auto& [id, _] : voices_) ids.push_back(id);
    for (VoiceId id : ids) Stop(id);
}

void AudioDevice::SetParams(VoiceId id, const VoiceParams& params, double now) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    VoiceParams before = v.params;
    if (before.pitch != params.pitch || before.loop != params.loop) v.clock.Retune(now, params.pitch, params.loop);
    v.params = params;
    OnVoiceChanged(id, v, before);
}

bool AudioDevice::IsPlaying(VoiceId id, double now) const {
    const Voice* v = FindVoice(id);
    return v && v->clock.IsPlaying(now);
}

double AudioDevice::Position(VoiceId id, double now) const {
    const Voice* v = FindVoice(id);
    return v ? v->clock.Position(now) : 0.0;
}

const AudioDevice::Voice* AudioDevice::FindVoice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
