/*
 * Checks how an AudioSource keeps time and state as its Scene is stepped by hand, without sound
 * hardware. The usual path is a Rig whose source gets a silent clip and a Play call, after which
 * scene.Frame(delta) moves the clock and IsPlaying and Time are read back. Time passes only
 * through those deltas, so the results do not depend on how fast the test runs. Each frame adds
 * delta times the size of the pitch to the position, which wraps at the clip's length when looping
 * and ends the sound otherwise. The later tests turn to what stops a voice: deactivation, another
 * clip, a replaced device or a destroyed source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "support/LogCapture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Ref;

namespace {

// A silent clip of the given length at 1000 Hz, so lengths are exact in frames.
Ref<AudioClip> Clip(double seconds, const char* name = "clip") {
    // Rounded, not truncated, so a product that lands just below a whole number does not lose a
    // frame. Zero seconds gives an empty clip.
    return AudioClip::FromPcm16(name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(std::lround(seconds * 1000))));
}

// The order of the members matters: they are initialised from top to bottom, and the node needs
// the scene as the source needs the node.
struct Rig {
    engine::Scene scene;
    Ref<engine::Node> node = scene.CreateNode("Audio");
    Ref<AudioSource> source = node->AddComponent<AudioSource>();
};

}  // namespace

TEST(AudioSource, NullDeviceKeepsTimeOnTheRealClock) {
    struct Case {
        const char* what;
        double length;
        float pitch;
        bool loop;
        double delta;
        // One entry per frame, so its size also sets how many frames the case runs.
        std::vector<bool> playingAfterFrame;
    };
    // The steps pass the end of a clip with a margin instead of landing on it, so rounding cannot
    // decide a result. At pitch 1 with steps of 0.3 the position is 0.9 after three frames and 1.2
    // after four. At pitch 0.5 the clip lasts 2 s: six frames reach 1.8 s and the seventh 2.1 s.
    const std::vector<Case> cases{
        {"one second at pitch 1", 1.0, 1.0f, false, 0.3, {true, true, true, false, false}},
        {"pitch 2 halves it", 1.0, 2.0f, false, 0.2, {true, true, false}},
        {"pitch 0.5 doubles it", 1.0, 0.5f, false, 0.3, {true, true, true, true, true, true, false}},
        {"negative pitch counts like its size", 1.0, -2.0f, false, 0.2, {true, true, false}},
        {"pitch 0 holds", 0.1, 0.0f, false, 1.0, {true, true, true}},
        {"loop goes on", 0.5, 1.0f, true, 0.3, {true, true, true, true, true, true, true}},
        {"empty clip ends at the next frame", 0.0, 1.0f, false, 0.01, {false}},
        {"empty looping clip goes on", 0.0, 1.0f, true, 0.5, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so no clock or voice carries over.
        Rig rig;
        rig.source->SetClip(Clip(c.length));
        rig.source->SetPitch(c.pitch);
        rig.source->SetLoop(c.loop);
        rig.source->Play();
        EXPECT_TRUE(rig.source->IsPlaying());  // right after Play, before any time passes
        EXPECT_EQ(rig.source->Time(), 0.0f);
        for (std::size_t i = 0; i < c.playingAfterFrame.size(); ++i) {
            rig.scene.Frame(c.delta);
            EXPECT_EQ(rig.source->IsPlaying(), c.playingAfterFrame[i]) << "after frame " << i + 1;
        }
    }
}

TEST(AudioSource, TimeAdvancesWrapsAndResets) {
    Rig rig;
    rig.source->SetClip(Clip(1.0));
    rig.source->SetLoop(true);
    rig.source->Play();
    rig.scene.Frame(0.25);
    EXPECT_NEAR(rig.source->Time(), 0.25, 1e-5);
    for (int i = 0; i < 4; ++i) rig.scene.Frame(0.25);
    EXPECT_NEAR(rig.source->Time(), 0.25, 1e-5);  // 1.25 s into a 1 s loop

    rig.source->SetPitch(2.0f);
    // 0.25 s was reached at pitch 1, and this frame adds 0.25 * 2 = 0.5. Applying the new pitch to
    // all the time since Play would give another position.
    rig.scene.Frame(0.25);
    EXPECT_NEAR(rig.source->Time(), 0.75, 1e-5);  // the time played before the change keeps its rate

    rig.source->Stop();
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ(rig.source->Time(), 0.0f);

    rig.source->SetPitch(1.0f);
    rig.source->Play();  // again from the start
    rig.scene.Frame(0.1);
    EXPECT_NEAR(rig.source->Time(), 0.1, 1e-5);
}

TEST(AudioSource, GameTimeScaleDoesNotMatter) {
    // If the scale counted, 0 would keep the clip playing after the second frame and 100 would end
    // it within the first. Instead each scale sees 0.4 s and then 0.6 s of a 0.5 s clip.
    for (float scale : {0.0f, 1.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        Rig rig;
        rig.scene.GetTime().SetTimeScale(scale);
        rig.source->SetClip(Clip(0.5));
        rig.source->Play();
        rig.scene.Frame(0.4);
        EXPECT_TRUE(rig.source->IsPlaying());
        rig.scene.Frame(0.2);
        EXPECT_FALSE(rig.source->IsPlaying());
    }
}

TEST(AudioSource, ChangesWhilePlayingApplyFromNowOn) {
    Rig rig;
    rig.source->SetClip(Clip(1.0));
    rig.source->Play();
    rig.scene.Frame(0.5);
    rig.source->SetPitch(2.0f);  // the other half now takes 0.25 s
    // The position is now 0.5 + 0.2 * 2 = 0.9; the next 0.1 s takes it to 1.1, past the end.
    rig.scene.Frame(0.2);
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.scene.Frame(0.1);
    EXPECT_FALSE(rig.source->IsPlaying());

    // Looping switched off while playing: the current pass plays to its end.
    rig.source->SetPitch(1.0f);
    rig.source->SetLoop(true);
    rig.source->Play();
    rig.scene.Frame(0.6);
    rig.scene.Frame(0.6);
    EXPECT_TRUE(rig.source->IsPlaying());  // 0.2 s into the second pass
    // The position within the pass counts from here, not the 1.2 s played in total, which would
    // end the sound at once. 0.2 + 0.7 = 0.9 still plays, and another 0.2 ends it.
    rig.source->SetLoop(false);
    rig.scene.Frame(0.7);
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.scene.Frame(0.2);
    EXPECT_FALSE(rig.source->IsPlaying());

    // Looping switched on after the clip ended does not bring it back.
    rig.source->SetLoop(true);
    EXPECT_FALSE(rig.source->IsPlaying());
}

TEST(AudioSource, PlayedDuringAFrameCountsFromThatFrame) {
    // A component that plays in its OnFrame; the sound is heard from that frame's clock on.
    struct Player : engine::Component {
        Ref<AudioClip> clip;
        bool played = false;
        void OnFrame() override {
            if (played) return;
            played = true;
            auto s = GetComponent<AudioSource>();
            s->SetClip(clip);
            s->Play();
        }
    };
    engine::Scene scene;
    auto node = scene.CreateNode("N");
    auto source = node->AddComponent<AudioSource>();
    auto player = node->AddComponent<Player>();
    player->clip = Clip(1.0);
    scene.Frame(0.5);
    EXPECT_TRUE(source->IsPlaying());
    // The 0.5 s of the frame that called Play is not counted, since the clock had already moved on
    // when OnFrame ran.
    EXPECT_EQ(source->Time(), 0.0f);
    scene.Frame(0.9);
    EXPECT_NEAR(source->Time(), 0.9, 1e-5);
    scene.Frame(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSource, SettingsAreKeptAndChecked) {
    Rig rig;
    EXPECT_EQ(rig.source->Volume(), 1.0f);
    EXPECT_EQ(rig.source->Pitch(), 1.0f);
    EXPECT_FALSE(rig.source->Loop());
    EXPECT_FALSE(rig.source->Mute());
    rig.source->SetVolume(0.25f);
    EXPECT_EQ(rig.source->Volume(), 0.25f);
    // Volumes outside 0 to 1 are clamped to the nearer end, while values that are not finite,
    // tried below, are refused with an exception.
    rig.source->SetVolume(3.0f);
    EXPECT_EQ(rig.source->Volume(), 1.0f);
    rig.source->SetVolume(-1.0f);
    EXPECT_EQ(rig.source->Volume(), 0.0f);
    EXPECT_THROW(rig.source->SetVolume(NAN), std::invalid_argument);
    EXPECT_THROW(rig.source->SetPitch(INFINITY), std::invalid_argument);
    rig.source->SetMute(true);
    EXPECT_TRUE(rig.source->Mute());
    // Volume and mute do not touch the timing.
    rig.source->SetClip(Clip(0.5));
    rig.source->Play();
    rig.source->SetVolume(0.0f);
    rig.scene.Frame(0.4);
    EXPECT_TRUE(rig.source->IsPlaying());

    EXPECT_STREQ(engine::TypeRegistry::NameOf(typeid(AudioSource)).c_str(), "AudioSource");
    // The type must be registered by name as well as nameable from its typeid.
    EXPECT_NE(engine::TypeRegistry::FindByName("AudioSource"), nullptr);
}

TEST(AudioSource, PlaysOnlyWithAClipOnAnActiveEnabledNode) {
    testing_support::LogCapture log;
    Rig rig;
    rig.source->Play();  // no clip
    EXPECT_FALSE(rig.source->IsPlaying());

    auto clip = Clip(1.0);
    rig.source->SetClip(clip);
    rig.source->SetEnabled(false);
    rig.source->Play();
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot play a disabled audio source on 'Audio'"));

    rig.source->SetEnabled(true);
    rig.source->Play();
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.node->SetActive(false);  // deactivation stops it
    EXPECT_FALSE(rig.source->IsPlaying());
    rig.node->SetActive(true);
    // Activation alone does not resume a stopped sound; that takes PlayOnAwake, which this test
    // leaves unset.
    EXPECT_FALSE(rig.source->IsPlaying());

    rig.source->Play();
    rig.source->SetClip(Clip(1.0, "other"));  // another clip stops the sound
    EXPECT_FALSE(rig.source->IsPlaying());
    rig.source->Play();
    rig.source->SetClip(rig.source->Clip());  // the same one does not
    EXPECT_TRUE(rig.source->IsPlaying());
}

TEST(AudioSource, PlayOnAwakePlaysAtEveryActivation) {
    engine::Scene scene;
    auto node = scene.CreateNode("N");
    // Inactive while the source is set up, so the SetActive call below is the first activation
    // with a clip and the flag in place.
    node->SetActive(false);
    auto source = node->AddComponent<AudioSource>();
    source->SetClip(Clip(1.0));
    source->SetPlayOnAwake(true);
    EXPECT_FALSE(source->IsPlaying());
    node->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // Lets the 1 s clip run out, so the second activation has to start a new playback.
    scene.Frame(2.0);
    EXPECT_FALSE(source->IsPlaying());
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSource, VoicesEndWithTheirSourceAndTheirDevice) {
    Rig rig;
    auto& system = rig.scene.Service<AudioSystem>();
    EXPECT_EQ(system.Device().Name(), "null");
    rig.source->SetClip(Clip(1.0));
    rig.source->SetLoop(true);
    rig.source->Play();
    rig.source->Play();  // replaying reuses nothing: the old voice is gone
    // The clip loops, so a voice left over from the first Play would never end by itself and would
    // be counted here.
    EXPECT_EQ(system.Device().VoiceCount(), 1u);

    system.SetDevice(std::make_unique<engine::NullAudioDevice>());
    EXPECT_FALSE(rig.source->IsPlaying());  // it played on the device that was replaced
    rig.source->Play();
    EXPECT_TRUE(rig.source->IsPlaying());
    // Passing null puts a null device back in place, so Device() still has something to return.
    system.SetDevice(nullptr);
    EXPECT_EQ(system.Device().Name(), "null");
    EXPECT_FALSE(rig.source->IsPlaying());

    rig.source->Play();
    EXPECT_EQ(system.Device().VoiceCount(), 1u);
    rig.source->Destroy();
    // The voice count is read after a frame has run, which gives the destroyed source its chance
    // to be cleaned up.
    rig.scene.Frame(0.1);
    EXPECT_EQ(system.Device().VoiceCount(), 0u);
    EXPECT_FALSE(rig.source);
    // The Ref tests false once its target is destroyed, yet Get() still reaches the object, which
    // must answer without a voice.
    EXPECT_FALSE(rig.source.Get()->IsPlaying());
}

TEST(AudioSource, AClipUnloadedWhilePlayingIsNotReplayed) {
    // Derives from AudioClip so that the test can call MarkDestroyed on a clip that is still
    // referenced.
    struct Unloadable : AudioClip {
        using AudioClip::AudioClip;
        void Unload() { MarkDestroyed(); }
    };
    Rig rig;
    auto clip = engine::MakeRef<Unloadable>("gone", 1000, 1, std::vector<std::int16_t>(1000));
    rig.source->SetClip(clip);
    rig.source->Play();
    clip->Unload();
    rig.scene.Frame(0.5);
    EXPECT_TRUE(rig.source->IsPlaying());  // the voice holds its samples
    // Play first ends the running voice and then finds the clip destroyed, so the source falls
    // silent halfway through the 1 s clip.
    rig.source->Play();
    EXPECT_FALSE(rig.source->IsPlaying());
}
