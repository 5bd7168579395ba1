#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Scene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::AudioClip;
using engine::Ref;
using engine::SdlAudioDevice;

namespace {

Ref<AudioClip> Tone(double seconds, int rate = 22050, int channels = 1) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(std::lround(seconds * rate)) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
    return AudioClip::FromPcm16("tone", rate, channels, std::move(s));
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    // The dummy driver plays in real time without any sound hardware.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST_F(SdlAudioDeviceTest, OpensOnTheDummyDriverAndPlays) {
    SdlAudioDevice device;
    EXPECT_EQ(device.Name(), "sdl");
    EXPECT_GT(device.Frequency(), 0);
    EXPECT_GT(device.OutputChannels(), 0);

    // Mono at its own rate, stereo at another, and a pitched voice that needs its own rate.
    auto mono = Tone(2.0);
    auto stereo = Tone(2.0, 48000, 2);
    auto a = device.Play(mono, {0.5f, 1.0f, false, false}, 0.0);
    auto b = device.Play(stereo, {1.0f, 1.0f, true, false}, 0.0);
    EXPECT_TRUE(device.IsPlaying(b, 50.0));
    auto c = device.Play(mono, {1.0f, 1.5f, false, true}, 0.0);
    EXPECT_EQ(device.ChannelsPlaying(), 3);
    EXPECT_TRUE(device.IsPlaying(a, 0.0));

    device.SetParams(a, {0.0f, 1.0f, false, true}, 0.1);  // volume and mute live
    device.Update(0.1);
    EXPECT_EQ(device.ChannelsPlaying(), 3);

    device.Stop(a);
    device.Stop(c);
    EXPECT_EQ(device.ChannelsPlaying(), 1);
    EXPECT_FALSE(device.IsPlaying(a, 0.1));
    SDL_Delay(30);  // let the mixer run over the looping voice for a few buffers
    EXPECT_EQ(device.ChannelsPlaying(), 1);
    device.StopAll();
    EXPECT_EQ(device.ChannelsPlaying(), 0);
    EXPECT_EQ(device.VoiceCount(), 0u);
}

TEST_F(SdlAudioDeviceTest, KeepsTheSameTimeAsTheNullDevice) {
    SdlAudioDevice device;
    auto clip = Tone(1.0);
    auto v = device.Play(clip, {1.0f, 2.0f, false, false}, 10.0);
    EXPECT_TRUE(device.IsPlaying(v, 10.0));
    EXPECT_NEAR(device.Position(v, 10.25), 0.5, 1e-9);
    EXPECT_FALSE(device.IsPlaying(v, 10.6));

    // A voice that stopped looping is silenced once its clock says it is over.
    auto loop = device.Play(clip, {1.0f, 1.0f, true, false}, 0.0);
    device.Update(0.5);
    EXPECT_EQ(device.ChannelsPlaying(), 2);
    device.SetParams(loop, {1.0f, 1.0f, false, false}, 0.5);
    device.Update(1.5);
    EXPECT_FALSE(device.IsPlaying(loop, 1.5));
    EXPECT_EQ(device.ChannelsPlaying(), 1);  // the first voice's channel is still sounding
}

TEST_F(SdlAudioDeviceTest, GrowsItsMixerChannelsAndTakesSilentCases) {
    SdlAudioDevice::Options options;
    options.mixerChannels = 2;
    SdlAudioDevice device(options);
    auto clip = Tone(1.0);
    std::vector<SdlAudioDevice::VoiceId> voices;
    for (int i = 0; i < 5; ++i) voices.push_back(device.Play(clip, {}, 0.0));
    EXPECT_EQ(device.ChannelsPlaying(), 5);

    // An empty clip and a pitch of 0 make no sound; their voices still keep time.
    auto empty = device.Play(AudioClip::FromPcm16("empty", 8000, 1, {}), {}, 0.0);
    auto held = device.Play(clip, {1.0f, 0.0f, false, false}, 0.0);
    EXPECT_EQ(device.ChannelsPlaying(), 5);
    EXPECT_TRUE(device.IsPlaying(empty, 0.0));
    EXPECT_TRUE(device.IsPlaying(held, 100.0));
}

TEST_F(SdlAudioDeviceTest, OnlyOneOpensAtATime) {
    {
        SdlAudioDevice first;
        EXPECT_THROW(SdlAudioDevice second, std::runtime_error);
    }
    SdlAudioDevice again;  // closing the first frees the output
    EXPECT_GT(again.Frequency(), 0);
}

TEST_F(SdlAudioDeviceTest, ASceneCanPlayThroughIt) {
    testing_support::LogCapture log;
    {
        engine::Scene scene;
        auto& system = scene.Service<engine::AudioSystem>();
        ASSERT_TRUE(system.UseSdlDevice());
        EXPECT_TRUE(system.UseSdlDevice());  // already on it
        auto* device = dynamic_cast<SdlAudioDevice*>(&system.Device());
        ASSERT_NE(device, nullptr);

        auto node = scene.CreateNode("Audio");
        auto source = node->AddComponent<engine::AudioSource>();
        source->SetClip(Tone(0.5));
        source->SetLoop(true);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(device->ChannelsPlaying(), 1);
        source->SetVolume(0.3f);
        source->SetMute(true);
        for (int i = 0; i < 5; ++i) scene.Frame(0.2);
        EXPECT_TRUE(source->IsPlaying());
        node->SetActive(false);
        EXPECT_EQ(device->ChannelsPlaying(), 0);
        node->SetActive(true);
        source->Play();
        // The scene closes the device when it goes, with the source still playing.
    }
    SdlAudioDevice after;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SdlAudioDeviceTest, NoDriverMeansTheSceneStaysOnTheNullDevice) {
    testing_support::LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Scene scene;
    auto& system = scene.Service<engine::AudioSystem>();
    EXPECT_FALSE(system.UseSdlDevice());
    EXPECT_EQ(system.Device().Name(), "null");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sound output: "));
}

TEST_F(SdlAudioDeviceTest, AMissingSoundDeviceIsOneLineNotPagesOfLibraryNoise) {
    // ALSA with a device that is not there: the library prints its diagnostics on the
    // process's standard error while SDL probes it.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "no-such-device", 1);
    testing_support::TempDir dir;
    const std::string captured = dir.File("stderr.txt");
    testing_support::LogCapture log;
    bool opened = true;
    {
        std::fflush(stderr);
        int saved = dup(STDERR_FILENO);
        int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        close(file);
        engine::Scene scene;
        opened = scene.Service<engine::AudioSystem>().UseSdlDevice();
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    unsetenv("AUDIODEV");
    ASSERT_FALSE(opened);
    std::ifstream in(captured);
    std::string noise((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(noise, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sound output: SDL audio: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "(the game goes on without sound)"));
    EXPECT_EQ(log.Lines().size(), 1u);
}
