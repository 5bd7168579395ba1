/*
 * Plays music and effects through AudioSource components that it adds to its own node or to a
 * bound object. AwakeForGame must run first: it makes the music player, without which the calls
 * that go through Music() throw, and fills the effect pool. A track change runs from BGMPlay
 * through a fade tween to BGMPlayDirect, while SoundPlay takes a fresh bound player or an idle
 * pooled one. Mute and volume are stored here and also pushed to the players that exist, so later
 * players start with the same settings.
 */
#include "moxly/managers/ZMgrAudio.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "moxly/managers/ZMgrRes.h"

ENGINE_REGISTER_COMPONENT(moxly::ZMgrAudio, engine::ExecutionOrder::Default);

namespace moxly {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using engine::Tweens;

namespace {

const std::unordered_map<std::string, Ref<AudioClip>>& Audios() {
    return ZMgrRes::Instance().Audios;
}

// Runs before the setters store anything, so a rejected value leaves the old volume in place. Only
// NaN and the infinities are refused; the range is not checked.
void CheckVolume(float value) {
    if (!std::isfinite(value)) throw std::invalid_argument("ZMgrAudio: a volume must be a finite number");
}

}  // namespace

void ZMgrAudio::Fields(engine::FieldVisitor& v) {
    v.Field("prewarmCount", prewarmCount);
    v.Field("bgmFadeOutTime", bgmFadeOutTime);
}

void ZMgrAudio::AwakeForGame() {
    engine::Node& node = GetNode();
    // The music player keeps the source's own volume until BGMPlay applies the music volume.
    bgmPlayer = AddPlayer(node);
    bgmPlayer->SetLoop(true);
    // With a count of zero or less the pool starts empty and SoundPlay adds players as it needs
    // them.
    for (int i = 0; i < prewarmCount; ++i) {
        Ref<AudioSource> player = AddPlayer(node);
        player->SetVolume(_volumeSound);
        audioPlayers.push_back(player);
    }
}

template <class Fn>
void ZMgrAudio::ForEachEffectPlayer(Fn fn) {
    for (auto* list : {&playersBindToObj, &audioPlayers}) {
        for (auto& player : *list) {
            if (player) fn(*player);
        }
    }
}

void ZMgrAudio::SetIsMute(bool value) {
    _isMute = value;
    Music().SetMute(value);
    ForEachEffectPlayer([value](AudioSource& player) { player.SetMute(value); });
}

void ZMgrAudio::SetVolumeBGM(float value) {
    CheckVolume(value);
    _volumeBGM = value;
    AudioSource& music = Music();
    // A running fade owns the volume; the next track starts at the stored value.
    if (!Tweens::IsTweening(&music)) music.SetVolume(value);
}

void ZMgrAudio::SetVolumeSound(float value) {
    CheckVolume(value);
    _volumeSound = value;
    ForEachEffectPlayer([value](AudioSource& player) { player.SetVolume(value); });
}

void ZMgrAudio::BGMPlay(const std::string& bgmName) {
    AudioSource& music = Music();
    Ref<AudioClip> current = music.Clip();
    bool playing = music.IsPlaying();
    if (current && current->Name() == bgmName && playing) {
        engine::Log::Warning("keep playing same bgm");
        return;
    }
    // With nothing playing there is nothing to fade, so the new track starts without the delay.
    if (!playing) {
        BGMPlayDirect(bgmName);
        return;
    }
    // A switch already fading out is dropped; the fade starts again from where it is.
    Tweens::Kill(&music, false);
    Ref<AudioSource> player = bgmPlayer;
    // The callback keeps its own copies of the reference and the name: it runs after this call has
    // returned, when the caller's string may be gone and the manager destroyed.
    Ref<ZMgrAudio> self(this);
    // Each fade takes the full bgmFadeOutTime from the volume at hand: with 0.5, a fade from 0.8
    // and one restarted at 0.4 both last half a second.
    Tweens::To(
        player, [player] { return player->Volume(); }, [player](float v) { player->SetVolume(v); }, 0.0f,
        bgmFadeOutTime)
        .SetClock(engine::Clock::Game)
        .OnComplete([self, bgmName] {
            if (self) self->BGMPlayDirect(bgmName);
        });
}

void ZMgrAudio::BGMPlayDirect(const std::string& bgmName) {
    AudioSource& music = Music();
    // A fade still running would go on writing the volume, so it is dropped before the stored
    // volume is set. That volume has to be set again here because a finished fade leaves the
    // player at 0.
    Tweens::Kill(&music, false);
    music.SetVolume(_volumeBGM);
    const auto& audios = Audios();
    auto it = audios.find(bgmName);
    if (it == audios.end()) {
        engine::Log::Warning("no bgm: " + bgmName);
        // After a fade-out the old track must not come back at full volume: the music stops,
        // and asking for that track again starts it.
        music.Stop();
        return;
    }
    music.SetClip(it->second);
    music.Play();
}

void ZMgrAudio::SoundPlay(const std::string& clipName, const Ref<engine::Node>& bindObj, bool isLoop, float pitchMin,
                          float pitchMax, float sameSoundGap) {
    const auto& audios = Audios();
    auto it = audios.find(clipName);
    // An unknown name returns before the gap is noted, so it blocks no later play.
    if (it == audios.end()) {
        engine::Log::Warning("no sound: " + clipName);
        return;
    }
    Ref<AudioClip> clip = it->second;

    // With a gap of 0.5 at time 10 the entry holds 10.5, and plays of this clip are dropped until
    // OnAfterFrame removes it. A dropped play does not extend the time. The key is the clip, so
    // bound and pooled plays share one entry.
    if (sameSoundGap > 0) {
        if (SameSoundGap.contains(clip)) return;
        SameSoundGap.emplace(clip, RealNow() + sameSoundGap);
    }

    const bool bound = static_cast<bool>(bindObj);
    Ref<AudioSource> player;
    // A bound sound gets a new player for each play, so several can overlap on one object.
    if (bound) {
        player = AddPlayer(*bindObj);
        playersBindToObj.push_back(player);
    } else {
        player = IdlePooledPlayer();
        if (!player) {
            player = AddPlayer(GetNode());
            audioPlayers.push_back(player);
        }
    }

    // A pooled player still has the loop, pitch and clip of its last sound, so everything is set
    // again before Play.
    player->SetVolume(_volumeSound);
    player->SetLoop(isLoop);
    player->SetPitch(engine::Random::Range(pitchMin, pitchMax));
    player->SetClip(clip);
    player->Play();

    // A looping sound has no end to wait for, so its player stays until something else destroys
    // it.
    if (bound && !isLoop) ScheduleBoundCleanup(player, bindObj, clip ? clip->Length() : 0.0f);
}

void ZMgrAudio::SoundStop(const std::string& clipName) {
    for (auto& player : audioPlayers) {
        if (!player || !player->IsPlaying()) continue;
        Ref<AudioClip> clip = player->Clip();
        if (clip && clip->Name() == clipName) {
            player->Stop();
            return;
        }
    }
}

// Expired clips are collected first and erased afterwards, because erasing inside the loop over
// the map would invalidate its iterator. SameSoundClips is only a scratch list and is empty again
// on return.
void ZMgrAudio::OnAfterFrame() {
    const double now = RealNow();
    for (const auto& [clip, until] : SameSoundGap) {
        if (until < now) SameSoundClips.push_back(clip);
    }
    for (const auto& clip : SameSoundClips) SameSoundGap.erase(clip);
    SameSoundClips.clear();
}

AudioSource& ZMgrAudio::Music() const {
    if (!bgmPlayer) throw engine::NullReferenceError("ZMgrAudio: the music player is absent (the manager has not started)");
    return *bgmPlayer;
}

// Sets only the mute state. Volume is left to the caller, since music and effects use different
// ones.
Ref<AudioSource> ZMgrAudio::AddPlayer(engine::Node& node) {
    Ref<AudioSource> player = node.AddComponent<AudioSource>();
    // Players made after the switch was set follow it too.
    player->SetMute(_isMute);
    return player;
}

// An empty result tells SoundPlay that every pooled player is busy or gone and the pool has to
// grow.
Ref<AudioSource> ZMgrAudio::IdlePooledPlayer() {
    for (auto& player : audioPlayers) {
        if (player && !player->IsPlaying()) return player;
    }
    return {};
}

// The references are captured by value, so they can be tested when the delay ends. If the bound
// object died earlier its player went with it, and only the list entry is left to remove.
void ZMgrAudio::ScheduleBoundCleanup(const Ref<AudioSource>& player, const Ref<engine::Node>& bindObj, float seconds) {
    Ref<ZMgrAudio> self(this);
    Tweens::DelayedCall(
        seconds,
        [self, player, bindObj] {
            if (bindObj && player) player->Destroy();
            if (!self) return;  // the manager is gone, and its list with it
            // The destroyed player goes at once, with every one that died with its object.
            std::erase_if(self->playersBindToObj, [&](const Ref<AudioSource>& p) { return !p || p == player; });
        },
        engine::Clock::Real);
}

double ZMgrAudio::RealNow() const { return GetNode().GetScene().GetTime().RealTimeSinceStart(); }

}  // namespace moxly
