// The frame's per-component cost: 10,000 active components with a trivial OnFrame and
// OnAfterFrame, one scene frame per iteration. Goal: at most 10 ns per active component per
// frame and no heap allocation in a frame where nothing is created (allocations counted by
// replacing the global operator new in this program). The bare loop over the same
// components' hooks, without the scene, is measured beside it as the floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "AllocationCount.h"

namespace {

using bench_support::allocations;

constexpr int kComponents = 10000;
constexpr double kDelta = 1.0 / 60;

class Ticker : public engine::Component {
public:
    int frames = 0;
    void Tick() { ++frames; }

protected:
    void OnFrame() override { ++frames; }
    void OnAfterFrame() override { ++frames; }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Ticker, 0);

namespace {

// Ten nodes of a thousand components each, every node active.
std::vector<engine::Ref<Ticker>> Build(engine::Scene& scene) {
    std::vector<engine::Ref<Ticker>> out;
    engine::Scene::Batch batch(scene);
    for (int n = 0; n < 10; ++n) {
        auto node = scene.CreateNode("group");
        for (int i = 0; i < kComponents / 10; ++i) out.push_back(node->AddComponent<Ticker>());
    }
    return out;
}

void ReportPerComponent(benchmark::State& state) {
    state.counters["ns_per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SceneFrame(benchmark::State& state) {
    engine::Scene scene;
    auto tickers = Build(scene);
    scene.Frame(kDelta);  // OnStarted runs
    for (auto _ : state) scene.Frame(kDelta);
    ReportPerComponent(state);
    // Counted outside the timed loop, so that nothing of the harness is in it.
    constexpr int kCounted = 100;
    std::size_t before = allocations.load();
    for (int i = 0; i < kCounted; ++i) scene.Frame(kDelta);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / kCounted;
    if (tickers.front()->frames < 2) state.SkipWithError("hooks did not run");
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same work called directly on each component, no lifecycle bookkeeping.
void BM_DirectCalls(benchmark::State& state) {
    engine::Scene scene;
    auto tickers = Build(scene);
    for (auto _ : state) {
        for (auto& t : tickers) t.Get()->Tick();
        for (auto& t : tickers) t.Get()->Tick();
        benchmark::ClobberMemory();
    }
    ReportPerComponent(state);
}
BENCHMARK(BM_DirectCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
