#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "moxly/ZSingleton.h"

namespace moxly {

// The game's sound: one looping music player that switches tracks after a short fade-out,
// and effects on a pool of players that grows when all are busy. Clips are found by name in
// ZMgrRes::Audios; a missing name only logs a warning.
class ZMgrAudio : public ZSingleton<ZMgrAudio> {
public:
    std::int32_t prewarmCount = 4;
    float bgmFadeOutTime = 0.5f;

    bool IsMute() const { return _isMute; }
    void SetIsMute(bool value);
    float VolumeBGM() const { return _volumeBGM; }
    // Held back while the music fades out; the next track starts at it.
    void SetVolumeBGM(float value);
    float VolumeSound() const { return _volumeSound; }
    void SetVolumeSound(float value);

    // Starts the track at once when no music plays; otherwise fades the current one out on game
    // time first. The track already playing goes on (a warning says so); the assigned track,
    // stopped, starts again from the start.
    void BGMPlay(const std::string& bgmName);
    // bindObj: the sound plays on that object and dies with it; without one, on the pool.
    // sameSoundGap above 0 drops further plays of the clip for that many real seconds.
    void SoundPlay(const std::string& clipName, const engine::Ref<engine::Node>& bindObj = {}, bool isLoop = false,
                   float pitchMin = 1, float pitchMax = 1, float sameSoundGap = 0);
    // Stops the first pooled player playing a clip of that name; bound players are left.
    void SoundStop(const std::string& clipName);

    // Read-only views for tools and tests.
    const engine::Ref<engine::AudioSource>& BgmPlayer() const { return bgmPlayer; }
    const std::vector<engine::Ref<engine::AudioSource>>& AudioPlayers() const { return audioPlayers; }
    const std::vector<engine::Ref<engine::AudioSource>>& PlayersBindToObj() const { return playersBindToObj; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void AwakeForGame() override;
    void OnAfterFrame() override;

private:
    void BGMPlayDirect(const std::string& bgmName);
    engine::AudioSource& Music() const;
    engine::Ref<engine::AudioSource> AddPlayer(engine::Node& node);
    engine::Ref<engine::AudioSource> IdlePooledPlayer();
    // Bound players first, then the pool; players that no longer exist are skipped.
    template <class Fn>
    void ForEachEffectPlayer(Fn fn);
    void ScheduleBoundCleanup(const engine::Ref<engine::AudioSource>& player, const engine::Ref<engine::Node>& bindObj,
                              float seconds);
    double RealNow() const;

    bool _isMute = false;
    std::vector<engine::Ref<engine::AudioSource>> playersBindToObj;
    engine::Ref<engine::AudioSource> bgmPlayer;
    std::vector<engine::Ref<engine::AudioSource>> audioPlayers;
    float _volumeBGM = 0.8f;
    float _volumeSound = 0.8f;
    // Real-clock time until which further plays of the clip are dropped. Seconds since start
    // are kept in double so long runs keep their precision.
    std::unordered_map<engine::Ref<engine::AudioClip>, double> SameSoundGap;
    std::vector<engine::Ref<engine::AudioClip>> SameSoundClips;
};

}  // namespace moxly
