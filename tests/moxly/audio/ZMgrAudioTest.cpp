/*
 * Checks the audio manager on a small scene of its own: one looping music player, a pool of effect
 * players that grows on demand, and effect players bound to an object. Effects take the first idle
 * pool player, and a minimum gap can hold back a repeat of the same clip. A change of music first
 * fades the old track and then starts the new one. The tests step the scene by hand to tell the
 * two clocks apart: gaps and the clean-up of bound players follow real time, the fade follows
 * scaled game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Scene.h"
#include "engine/serial/SceneFile.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrRes.h"
#include "support/LogCapture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::LogLevel;
using engine::Node;
using engine::Ref;
using engine::Scene;
using moxly::ZMgrAudio;
using moxly::ZMgrRes;
using testing_support::LogCapture;

namespace {

// Frame steps that add up exactly in binary, so gap and fade boundaries are not blurred.
constexpr double kStep = 0.125;

// The scene of the audio tests: the resource manager with a few silent clips, and the audio
// manager on its own object, running on the null device.
struct AudioRig {
    // The scene must stay the first member: the ones below are made from it in the order they are
    // declared, and it is destroyed after them.
    Scene scene;
    Ref<Node> managers = scene.CreateNode("Managers");
    Ref<ZMgrRes> res = managers->AddComponent<ZMgrRes>();
    Ref<Node> audioNode = scene.CreateNode("Audio");
    Ref<ZMgrAudio> audio;

    explicit AudioRig(int prewarmCount = 4) {
        AddClip("BGM", 4.0);
        AddClip("A", 4.0);
        AddClip("B", 4.0);
        AddClip("C", 4.0);
        AddClip("click", 0.25);
        AddClip("long", 10.0);
        Scene::Batch batch(scene);  // so the editor-set count is in place at creation
        audio = audioNode->AddComponent<ZMgrAudio>();
        // The batch lasts until the constructor ends, so the manager is created after this
        // assignment and builds its pool with this count.
        audio->prewarmCount = prewarmCount;
    }

    // The one place that fills the audio cache.
    Ref<AudioClip> AddClip(const std::string& name, double seconds) {
        // At 1000 samples a second in one channel, 0.25 s gives 250 zero samples. Rounding keeps a
        // product just below a whole number from losing a sample.
        auto clip = AudioClip::FromPcm16(name, 1000, 1,
                                         std::vector<std::int16_t>(static_cast<std::size_t>(std::lround(seconds * 1000))));
        res->Audios[name] = clip;
        return clip;
    }

    void Frames(int n, double delta = kStep) {
        for (int i = 0; i < n; ++i) scene.Frame(delta);
    }

    AudioSource& Music() { return *audio->BgmPlayer(); }
    std::string MusicName() {
        auto clip = Music().Clip();
        // Before any track there is no clip, and the name is then empty.
        return clip ? clip->Name() : "";
    }

    const std::vector<Ref<AudioSource>>& Pool() { return audio->AudioPlayers(); }
    int PlayingInPool(const std::string& clipName) {
        int n = 0;
        for (auto& p : Pool()) {
            // Checking the name alone would count too many, since a finished player keeps its
            // clip. References that have gone are passed over.
            if (p && p->IsPlaying() && p->Clip() && p->Clip()->Name() == clipName) ++n;
        }
        return n;
    }
};

}  // namespace

TEST(ZMgrAudioTest, StartUpMakesTheMusicPlayerAndThePrewarmedPool) {
    for (int count : {0, 2, 4}) {
        SCOPED_TRACE(count);
        AudioRig rig(count);
        EXPECT_EQ(ZMgrAudio::Ins, rig.audio);
        auto sources = rig.audioNode->GetComponents<AudioSource>();
        // One source more than the pool holds, for the music. It is made first, which is why the
        // pool starts at index 1 below.
        ASSERT_EQ(sources.size(), static_cast<std::size_t>(count) + 1);
        EXPECT_EQ(sources[0], rig.audio->BgmPlayer());
        EXPECT_TRUE(rig.Music().Loop());
        EXPECT_EQ(rig.Music().Volume(), 1.0f) << "the music volume is applied by the first track";
        ASSERT_EQ(rig.Pool().size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < rig.Pool().size(); ++i) {
            EXPECT_EQ(rig.Pool()[i], sources[i + 1]);
            EXPECT_FLOAT_EQ(rig.Pool()[i]->Volume(), 0.8f);
            EXPECT_FALSE(rig.Pool()[i]->Loop());
        }
    }
}

TEST(ZMgrAudioTest, EditorFieldsLoadFromASceneFile) {
    Scene scene;
    engine::SceneFile::LoadText(scene, R"({"nodes": [{"name": "Managers", "components": [{"type": "ZMgrRes"}]},
        {"name": "Audio", "components": [{"type": "ZMgrAudio", "fields": {"prewarmCount": 2, "bgmFadeOutTime": 1.5}}]}]})",
                                "audio.scene.json");
    ASSERT_TRUE(ZMgrAudio::Ins);
    EXPECT_EQ(ZMgrAudio::Ins->prewarmCount, 2);
    EXPECT_FLOAT_EQ(ZMgrAudio::Ins->bgmFadeOutTime, 1.5f);
    // The pool has the size from the file, so the fields were in place before the manager was
    // created.
    EXPECT_EQ(ZMgrAudio::Ins->AudioPlayers().size(), 2u);
    EXPECT_EQ(ZMgrAudio::Ins->ExecutionOrder(), 0);
}

TEST(ZMgrAudioTest, TheFifthEffectOfAFrameGrowsThePoolForGood) {
    AudioRig rig;
    // All five are asked for without a frame between them, so none of the four prewarmed players
    // can have ended and the fifth call has to add one.
    for (int i = 0; i < 5; ++i) rig.audio->SoundPlay("click");
    ASSERT_EQ(rig.Pool().size(), 5u);
    EXPECT_EQ(rig.PlayingInPool("click"), 5);
    for (auto& p : rig.Pool()) {
        EXPECT_FLOAT_EQ(p->Volume(), 0.8f);
        EXPECT_FLOAT_EQ(p->Pitch(), 1.0f);
        EXPECT_FALSE(p->Loop());
    }

    // Four steps make 0.5 s, past the 0.25 s of the clip.
    rig.Frames(4);  // every click has ended
    EXPECT_EQ(rig.PlayingInPool("click"), 0);
    ASSERT_EQ(rig.Pool().size(), 5u) << "the pool never shrinks";
    EXPECT_EQ(rig.audioNode->GetComponents<AudioSource>().size(), 6u);

    // Idle players are reused first, in list order.
    rig.audio->SoundPlay("long");
    rig.audio->SoundPlay("click");
    EXPECT_EQ(rig.Pool().size(), 5u);
    EXPECT_EQ(rig.Pool()[0]->Clip()->Name(), "long");
    EXPECT_EQ(rig.Pool()[1]->Clip()->Name(), "click");
    // The click on player 1 ends in this half second while the 10 s clip on player 0 goes on, so
    // the next effect has to pass over the first player.
    rig.Frames(4);
    rig.audio->SoundPlay("B");
    EXPECT_EQ(rig.Pool()[1]->Clip()->Name(), "B") << "the first idle player, after the busy one";
    EXPECT_TRUE(rig.Pool()[0]->IsPlaying());
}

TEST(ZMgrAudioTest, EffectSettingsAndMissingNames) {
    AudioRig rig;
    LogCapture log;
    rig.audio->SoundPlay("nope");
    // A name that is not in the cache gives a warning and takes no player.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound: nope"));
    for (auto& p : rig.Pool()) EXPECT_FALSE(p->IsPlaying());

    // The arguments after the name are the object to bind to, here none, the loop flag, and the
    // lower and upper limit of the pitch, which is only checked to lie between them.
    rig.audio->SoundPlay("long", {}, true, 0.5f, 1.5f);
    AudioSource& p = *rig.Pool()[0];
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_TRUE(p.Loop());
    EXPECT_GE(p.Pitch(), 0.5f);
    EXPECT_LE(p.Pitch(), 1.5f);
    rig.Frames(100);
    EXPECT_TRUE(p.IsPlaying()) << "a looping effect goes on until stopped";
}

TEST(ZMgrAudioTest, SameSoundGapFollowsTheRealClock) {
    // Plays at real time 0 with a gap of 0.25 s; frames of 0.125 s real time. The entry expires
    // at the first late step strictly past 0.25 s, which is the end of frame 3.
    for (float scale : {1.0f, 0.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        AudioRig rig;
        rig.scene.GetTime().SetTimeScale(scale);
        LogCapture log;
        rig.audio->SoundPlay("long", {}, false, 1, 1, 0.25f);
        EXPECT_EQ(rig.PlayingInPool("long"), 1);
        std::vector<int> playingAfterTry;
        for (int frame = 1; frame <= 4; ++frame) {
            rig.Frames(1);
            rig.audio->SoundPlay("long", {}, false, 1, 1, 0.25f);
            playingAfterTry.push_back(rig.PlayingInPool("long"));
        }
        // The tries at 0.125 s and 0.25 s are dropped and the one at 0.375 s plays. That play
        // starts a new gap, so the try at 0.5 s is dropped again and the count stays at 2. The
        // result is the same at each time scale.
        EXPECT_EQ(playingAfterTry, (std::vector<int>{1, 1, 2, 2}));
        EXPECT_EQ(log.Lines().size(), 0u) << "a dropped play is silent";

        // Without a gap nothing is held back, and other clips are not affected by one.
        rig.audio->SoundPlay("long");
        // The gap is kept per clip, so the click plays although a gap for the long clip is still
        // running.
        rig.audio->SoundPlay("click", {}, false, 1, 1, 0.25f);
        EXPECT_EQ(rig.PlayingInPool("long"), 3);
        EXPECT_EQ(rig.PlayingInPool("click"), 1);
    }
}

TEST(ZMgrAudioTest, SameSoundGapIsSharedByBoundAndPooledPlays) {
    AudioRig rig;
    auto holder = rig.scene.CreateNode("Holder");
    // The bound play starts the gap, and the pooled play of the same clip right after it is
    // dropped. So the pool stays idle and only the bound player exists.
    rig.audio->SoundPlay("long", holder, false, 1, 1, 0.5f);
    rig.audio->SoundPlay("long", {}, false, 1, 1, 0.5f);
    EXPECT_EQ(rig.PlayingInPool("long"), 0);
    EXPECT_EQ(rig.audio->PlayersBindToObj().size(), 1u);
}

TEST(ZMgrAudioTest, BoundEffectsLiveOnTheirObjectAndGoAfterTheClipOnRealTime) {
    AudioRig rig;
    rig.scene.GetTime().SetTimeScale(0);  // the clean-up keeps real time
    auto holder = rig.scene.CreateNode("Holder");
    rig.audio->SoundPlay("click", holder);
    rig.audio->SoundPlay("long", holder, true);
    auto sources = holder->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    ASSERT_EQ(rig.audio->PlayersBindToObj().size(), 2u);
    EXPECT_TRUE(sources[0]->IsPlaying());
    for (auto& p : rig.Pool()) EXPECT_FALSE(p->IsPlaying()) << "the pool is not used";

    rig.Frames(1);
    // After 0.125 s the click still sounds and its player must be there; at 0.375 s it must be
    // gone.
    EXPECT_TRUE(sources[0]);
    rig.Frames(2);  // past the click's 0.25 s
    EXPECT_FALSE(sources[0]) << "the one-shot player is removed";
    ASSERT_EQ(rig.audio->PlayersBindToObj().size(), 1u);
    EXPECT_EQ(rig.audio->PlayersBindToObj()[0], sources[1]);
    // This is 12.5 s, longer than the 10 s clip, so the player would have ended without its loop
    // flag.
    rig.Frames(100);
    EXPECT_TRUE(sources[1]->IsPlaying()) << "a looping bound player stays with its object";

    // An object gone before the clean-up leaves nothing behind and breaks nothing.
    auto brief = rig.scene.CreateNode("Brief");
    rig.audio->SoundPlay("click", brief);
    // The object goes, with its player, while the clean-up is still due. The count of 1 below is
    // the looping player on the other holder.
    brief->Destroy();
    rig.Frames(4);
    EXPECT_EQ(rig.audio->PlayersBindToObj().size(), 1u);

    // A dead object plays on the pool instead.
    rig.audio->SoundPlay("click", brief);
    // The reference to the destroyed object counts as no object, so the effect falls back to the
    // pool and is not lost.
    EXPECT_EQ(rig.PlayingInPool("click"), 1);
}

TEST(ZMgrAudioTest, ABoundCleanupDueAfterTheManagerIsGoneEndsThePlayerQuietly) {
    AudioRig rig;
    LogCapture log;
    auto holder = rig.scene.CreateNode("Holder");
    rig.audio->SoundPlay("click", holder);
    auto player = holder->GetComponent<AudioSource>();
    ASSERT_TRUE(player);
    // The clean-up of the click is still pending here, so it has to run without the manager that
    // started it, and without logging an error.
    rig.audioNode->Destroy();
    rig.Frames(4);  // past the click's 0.25 s
    EXPECT_FALSE(rig.audio);
    EXPECT_FALSE(player) << "the player still goes with its clip";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ZMgrAudioTest, SoundStopStopsThePlayerThatIsPlayingTheClip) {
    AudioRig rig;
    rig.audio->SoundPlay("click");              // pool 0, ends after 0.25 s
    rig.audio->SoundPlay("click", {}, true);    // pool 1, loops
    auto holder = rig.scene.CreateNode("Holder");
    rig.audio->SoundPlay("click", holder, true);
    // After 0.5 s the first player has finished but still carries the name click, while the second
    // loops. A search by name alone would stop at the first and leave the sound running.
    rig.Frames(4);
    ASSERT_FALSE(rig.Pool()[0]->IsPlaying());
    ASSERT_EQ(rig.Pool()[0]->Clip()->Name(), "click") << "a finished player keeps its clip";

    // One name no clip has and one that is cached but not playing; neither may disturb the loop.
    rig.audio->SoundStop("nothing");
    rig.audio->SoundStop("long");
    EXPECT_TRUE(rig.Pool()[1]->IsPlaying());

    rig.audio->SoundStop("click");
    EXPECT_FALSE(rig.Pool()[1]->IsPlaying()) << "the playing one stops, not the finished one before it";
    EXPECT_TRUE(rig.audio->PlayersBindToObj()[0]->IsPlaying()) << "bound players are not searched";

    // Only the first playing match stops.
    rig.audio->SoundPlay("long");
    // Both pool players in front are idle by now, so the two plays land on players 0 and 1 and the
    // stop reaches player 0 first.
    rig.audio->SoundPlay("long");
    rig.audio->SoundStop("long");
    EXPECT_FALSE(rig.Pool()[0]->IsPlaying());
    EXPECT_TRUE(rig.Pool()[1]->IsPlaying());
}

TEST(ZMgrAudioTest, MusicStartsAtOnceAndTheSameTrackKeepsPlaying) {
    AudioRig rig;
    LogCapture log;
    rig.audio->BGMPlay("BGM");
    EXPECT_TRUE(rig.Music().IsPlaying());
    EXPECT_EQ(rig.MusicName(), "BGM");
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.8f);
    rig.Frames(4);
    const float position = rig.Music().Time();

    rig.audio->BGMPlay("BGM");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "keep playing same bgm"));
    EXPECT_FLOAT_EQ(rig.Music().Time(), position) << "not restarted";
    // Five seconds, longer than the 4 s track, so music that does not loop would have ended.
    rig.Frames(40);
    EXPECT_TRUE(rig.Music().IsPlaying()) << "the music loops";
}

TEST(ZMgrAudioTest, SwitchFadesTheOldTrackOutOnGameTimeThenStartsTheNew) {
    AudioRig rig;
    rig.audio->BGMPlay("A");
    rig.audio->BGMPlay("B");
    // Halfway the volume must lie strictly between silence and the full 0.8; its exact value is
    // left open, so the shape of the fade can change.
    rig.Frames(2);  // 0.25 s of the 0.5 s fade
    EXPECT_EQ(rig.MusicName(), "A");
    EXPECT_TRUE(rig.Music().IsPlaying()) << "the old track plays while it fades";
    EXPECT_GT(rig.Music().Volume(), 0.0f);
    EXPECT_LT(rig.Music().Volume(), 0.8f);
    rig.Frames(2);
    EXPECT_EQ(rig.MusicName(), "B");
    EXPECT_TRUE(rig.Music().IsPlaying());
    // The same player carries both tracks, so the volume the fade brought down has to be restored
    // for the new one.
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.8f);
    EXPECT_LT(rig.Music().Time(), 0.2f) << "from the start";
}

TEST(ZMgrAudioTest, FadeTimingFollowsTheTimeScale) {
    struct Case {
        float scale;
        double delta;
        int frames;
        const char* expected;
    };
    // The fade needs 0.5 s of game time. One frame of 0.01 s at scale 100 is a whole second of it,
    // while at scale 1 three steps give 0.375 s and the fourth reaches 0.5 s exactly.
    const std::vector<Case> cases{
        {100.0f, 0.01, 1, "B"},  // 0.005 s of real time is enough
        {0.0f, kStep, 40, "A"},  // a paused game never switches
        {1.0f, kStep, 3, "A"},
        {1.0f, kStep, 4, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " x " << c.frames);
        AudioRig rig;
        rig.scene.GetTime().SetTimeScale(c.scale);
        rig.audio->BGMPlay("A");
        rig.audio->BGMPlay("B");
        rig.Frames(c.frames, c.delta);
        EXPECT_EQ(rig.MusicName(), c.expected);
    }
}

TEST(ZMgrAudioTest, ANewSwitchDuringAFadeDropsThePendingOne) {
    AudioRig rig;
    rig.audio->BGMPlay("A");
    rig.audio->BGMPlay("B");
    rig.Frames(2);
    const float midway = rig.Music().Volume();
    rig.audio->BGMPlay("C");
    // Jumping back to full volume at the second request would be heard as a burst.
    EXPECT_FLOAT_EQ(rig.Music().Volume(), midway) << "the new fade starts from where the old one was";
    // By now 0.625 s have passed since B was asked for but only 0.375 s since C, so the first
    // track still plays and the new fade has taken its full length anew.
    rig.Frames(3);  // B would have started by now
    EXPECT_EQ(rig.MusicName(), "A");
    EXPECT_LT(rig.Music().Volume(), midway);
    rig.Frames(1);  // 0.5 s after the second switch
    EXPECT_EQ(rig.MusicName(), "C");
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.8f);
}

TEST(ZMgrAudioTest, TheCurrentTrackAskedForDuringAFadeLeavesTheSwitchGoing) {
    AudioRig rig;
    LogCapture log;
    rig.audio->BGMPlay("A");
    rig.audio->BGMPlay("B");
    rig.Frames(1);
    // A is still the assigned clip during its fade, so this request only logs the warning. The
    // switch neither stops nor starts over: B comes after four steps in all.
    rig.audio->BGMPlay("A");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "keep playing same bgm"));
    rig.Frames(3);
    EXPECT_EQ(rig.MusicName(), "B");
}

TEST(ZMgrAudioTest, MusicVolumeWaitsForTheFadeAndAppliesAtOnceOtherwise) {
    AudioRig rig;
    rig.audio->SetVolumeBGM(0.5f);
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.5f) << "applied even before any track";
    rig.audio->BGMPlay("A");
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.5f);
    rig.audio->SetVolumeBGM(0.3f);
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.3f);

    rig.audio->BGMPlay("B");
    rig.Frames(2);
    const float fading = rig.Music().Volume();
    // The new value is stored at once, as VolumeBGM shows, but reaches the player only when B
    // starts. Applied earlier, it would break into the fade.
    rig.audio->SetVolumeBGM(1.0f);
    EXPECT_FLOAT_EQ(rig.Music().Volume(), fading) << "no audible change during the fade";
    EXPECT_FLOAT_EQ(rig.audio->VolumeBGM(), 1.0f);
    rig.Frames(2);
    EXPECT_EQ(rig.MusicName(), "B");
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 1.0f);

    // A value that is not a number is refused before it is stored, so the old volume stays.
    EXPECT_THROW(rig.audio->SetVolumeBGM(std::nanf("")), std::invalid_argument);
    EXPECT_FLOAT_EQ(rig.audio->VolumeBGM(), 1.0f);
}

TEST(ZMgrAudioTest, AMissingMusicNameLeavesTheOldTrackStopped) {
    AudioRig rig;
    LogCapture log;
    // No track is playing, so there is nothing to fade and the warning comes at once.
    rig.audio->BGMPlay("nope");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no bgm: nope"));
    EXPECT_FALSE(rig.Music().IsPlaying());

    rig.audio->BGMPlay("A");
    rig.audio->BGMPlay("nope");
    rig.Frames(2);
    EXPECT_TRUE(rig.Music().IsPlaying()) << "the old track fades out first";
    rig.Frames(2);
    // One warning for each request with the missing name; the frames that follow add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FALSE(rig.Music().IsPlaying()) << "it does not come back at full volume";
    rig.Frames(8);
    EXPECT_FALSE(rig.Music().IsPlaying());
    // The stopped track stays assigned, which is why the next request must look at whether it
    // plays and not only at its name.
    EXPECT_EQ(rig.MusicName(), "A");

    // Asking for the track that is assigned but stopped starts it again.
    rig.audio->BGMPlay("A");
    EXPECT_TRUE(rig.Music().IsPlaying());
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.8f);
    EXPECT_FALSE(log.Contains("keep playing same bgm"));
}

TEST(ZMgrAudioTest, TheAssignedTrackStoppedFromOutsideStartsAgain) {
    AudioRig rig;
    LogCapture log;
    rig.audio->BGMPlay("A");
    rig.Frames(4);
    // Stops the player without the manager having a part in it, so the clip is still assigned when
    // A is asked for again.
    rig.audioNode->SetActive(false);  // a deactivated source stops
    rig.audioNode->SetActive(true);
    ASSERT_FALSE(rig.Music().IsPlaying());
    rig.audio->BGMPlay("A");
    EXPECT_TRUE(rig.Music().IsPlaying());
    EXPECT_LT(rig.Music().Time(), 0.01f) << "from the start";
    EXPECT_FALSE(log.Contains("keep playing same bgm"));
}

TEST(ZMgrAudioTest, MuteAndEffectVolumeReachEveryLivePlayer) {
    AudioRig rig;
    auto holder = rig.scene.CreateNode("Holder");
    rig.audio->SoundPlay("long", holder, true);
    rig.audio->SetIsMute(true);
    EXPECT_TRUE(rig.audio->IsMute());
    EXPECT_TRUE(rig.Music().Mute());
    for (auto& p : rig.Pool()) EXPECT_TRUE(p->Mute());
    // The switch reaches the bound player as well, which the pool does not contain.
    EXPECT_TRUE(rig.audio->PlayersBindToObj()[0]->Mute());

    // Players made later follow the switch as well.
    for (int i = 0; i < 5; ++i) rig.audio->SoundPlay("long");
    // The five plays above needed one player more than the prewarmed four. Together with this
    // bound one they show that new players take over the mute state when they are made.
    rig.audio->SoundPlay("long", holder);
    EXPECT_TRUE(rig.Pool().back()->Mute());
    EXPECT_TRUE(rig.audio->PlayersBindToObj().back()->Mute());

    rig.audio->SetVolumeSound(0.25f);
    for (auto& p : rig.Pool()) EXPECT_FLOAT_EQ(p->Volume(), 0.25f);
    for (auto& p : rig.audio->PlayersBindToObj()) EXPECT_FLOAT_EQ(p->Volume(), 0.25f);
    // No track has been played yet, so the music player still has its starting volume of 1 and not
    // the stored music volume.
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 1.0f) << "the music has its own volume";
    rig.audio->SoundPlay("click", holder);
    EXPECT_FLOAT_EQ(rig.audio->PlayersBindToObj().back()->Volume(), 0.25f);

    // Players whose object is gone are skipped.
    holder->Destroy();
    // Lets the removal of the holder take effect, so the two calls below run after its players are
    // gone.
    rig.Frames(1);
    rig.audio->SetIsMute(false);
    rig.audio->SetVolumeSound(0.5f);
    EXPECT_FALSE(rig.Pool()[0]->Mute());
    EXPECT_THROW(rig.audio->SetVolumeSound(INFINITY), std::invalid_argument);
}

TEST(ZMgrAudioTest, CallsWithoutTheOtherManagersFailClearly) {
    {
        AudioRig rig;
        // The manager has started normally and only loses the resource manager afterwards, so the
        // error comes from the lookup of the clip.
        rig.res->Destroy();
        rig.Frames(1);
        EXPECT_THROW(rig.audio->SoundPlay("click"), engine::NullReferenceError);
        EXPECT_THROW(rig.audio->BGMPlay("A"), engine::NullReferenceError);
    }
    {
        Scene scene;
        auto node = scene.CreateNode("Audio");
        // Deactivated before the component is added, since creation would otherwise run at once
        // and make the music player these calls need.
        node->SetActive(false);  // never created, so never started
        auto audio = node->AddComponent<ZMgrAudio>();
        EXPECT_THROW(audio->BGMPlay("A"), engine::NullReferenceError);
        EXPECT_THROW(audio->SetVolumeBGM(0.5f), engine::NullReferenceError);
        EXPECT_THROW(audio->SetIsMute(true), engine::NullReferenceError);
    }
}
