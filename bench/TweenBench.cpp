// 10,000 running float tweens stepped per frame: time per tween and heap allocations per
// tween update (counted by replacing the global operator new in this program).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "AllocationCount.h"

namespace {

using bench_support::allocations;

constexpr int kTweens = 10000;
constexpr float kDelta = 1.0f / 60;

struct Field {
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    void Start() {
        for (float& v : values) {
            engine::Tweens::To(
                &v, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1e6f);
        }
    }
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    double updates = static_cast<double>(state.iterations()) * kTweens;
    state.counters["allocs_per_tween_update"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / updates);
    state.counters["per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The tween step alone.
void BM_TweenEngineUpdate(benchmark::State& state) {
    engine::Scene scene;
    Field field;
    field.Start();
    engine::TweenEngine& tweens = scene.Service<engine::TweenEngine>();
    tweens.Update(kDelta, kDelta);  // first step: start values read
    std::size_t before = allocations.load();
    for (auto _ : state) {
        tweens.Update(kDelta, kDelta);
        benchmark::DoNotOptimize(field.values.data());
    }
    ReportAllocations(state, before);
    if (tweens.ActiveCount() != kTweens) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_TweenEngineUpdate)->Unit(benchmark::kMicrosecond);

// A whole scene frame with the same tweens (the frame's own bookkeeping included).
void BM_SceneFrameWithTweens(benchmark::State& state) {
    engine::Scene scene;
    Field field;
    field.Start();
    scene.Frame(kDelta);
    std::size_t before = allocations.load();
    for (auto _ : state) {
        scene.Frame(kDelta);
        benchmark::DoNotOptimize(field.values.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SceneFrameWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
