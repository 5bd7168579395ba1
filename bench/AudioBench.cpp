// The audio manager plays an effect on every click and hover and scans its pool for an idle
// player each time; the music is decoded once at start-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace {

void BM_PoolScanAndPlay(benchmark::State& state) {
    engine::Scene scene;
    auto node = scene.CreateNode("Audio");
    auto clip = engine::AudioClip::FromPcm16("click", 22050, 1, std::vector<std::int16_t>(2205));
    std::vector<engine::Ref<engine::AudioSource>> pool;
    for (int i = 0; i < state.range(0); ++i) pool.push_back(node->AddComponent<engine::AudioSource>());
    for (auto& p : pool) {
        p->SetClip(clip);
        p->SetLoop(true);
        p->Play();
    }
    auto& last = pool.back();
    last->SetLoop(false);
    for (auto _ : state) {
        for (auto& p : pool) {
            if (!p->IsPlaying()) break;
        }
        last->SetVolume(0.8f);
        last->SetPitch(1.0f);
        last->Play();
        benchmark::DoNotOptimize(last->IsPlaying());
    }
}
BENCHMARK(BM_PoolScanAndPlay)->Arg(4)->Arg(16);

void BM_DecodeMusic(benchmark::State& state) {
    std::string path = std::string(FS_SOURCE_ASSETS) + "/Resources/Audio/BGM.ogg";
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::FromFile(path));
}
BENCHMARK(BM_DecodeMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
