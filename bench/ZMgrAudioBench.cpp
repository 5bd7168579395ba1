// Effects are played on every click and hover: the cost of one play on a warm pool (a play and
// a stop, so the pool stays the same size), and of a play dropped by the same-sound gap, with
// the heap allocations of each (counted by replacing the global operator new in this program).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrRes.h"
#include "AllocationCount.h"

namespace {

using bench_support::allocations;

struct Rig {
    engine::Scene scene;
    engine::Ref<moxly::ZMgrAudio> audio;
    Rig() {
        auto managers = scene.CreateNode("Managers");
        auto res = managers->AddComponent<moxly::ZMgrRes>();
        res->Audios["click"] = engine::AudioClip::FromPcm16("click", 22050, 1, std::vector<std::int16_t>(2205));
        audio = scene.CreateNode("Audio")->AddComponent<moxly::ZMgrAudio>();
    }
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_play"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_SoundPlayOnWarmPool(benchmark::State& state) {
    Rig rig;
    const std::string name = "click";
    std::size_t before = allocations.load();
    for (auto _ : state) {
        rig.audio->SoundPlay(name);
        rig.audio->SoundStop(name);
    }
    ReportAllocations(state, before);
    if (rig.audio->AudioPlayers().size() != 4) state.SkipWithError("the pool grew");
}
BENCHMARK(BM_SoundPlayOnWarmPool);

void BM_SoundPlayDroppedByGap(benchmark::State& state) {
    Rig rig;
    const std::string name = "click";
    rig.audio->SoundPlay(name, {}, false, 1, 1, 1e6f);
    std::size_t before = allocations.load();
    for (auto _ : state) rig.audio->SoundPlay(name, {}, false, 1, 1, 1e6f);
    ReportAllocations(state, before);
}
BENCHMARK(BM_SoundPlayDroppedByGap);

}  // namespace

BENCHMARK_MAIN();
