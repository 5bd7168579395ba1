// Registering texts for layout: N texts created under one canvas and the frame that lays them
// out (the scene's end is left out of the time). Goal: linear, ten times the texts within
// twelve times the time; "ratio" is the best run of ten times as many texts over the best run
// of N, both sizes taking turns in one run. (Below some tens of thousands the whole scene fits
// in the caches, which flatters the smaller side.)
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Processor time of this thread: other work on the machine moves it less than the clock.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double BuildAndLayout(int texts) {
    double spent = 0;
    {
        Scene scene;
        double t0 = ThreadSeconds();
        {
            Scene::Batch batch(scene);
            auto canvas = Node::Create("Canvas");
            canvas->AddComponent<Canvas>();
            for (int i = 0; i < texts; ++i) {
                auto n = Node::Create("Text", canvas.Get());
                n->AddComponent<Text>()->SetText("line");
            }
        }
        scene.Frame(1.0 / 60);
        spent = ThreadSeconds() - t0;
    }
    return spent;
}

void BM_LayoutRegistration(benchmark::State& state) {
    // Freed memory stays with the process, so that the larger scene does not pay for fresh
    // pages from the system while the smaller one reuses what the last run left.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    BuildAndLayout(static_cast<int>(state.range(0)) * 10);
    int texts = static_cast<int>(state.range(0));
    // The best of each size: a pause of the machine lengthens one run, never shortens one.
    double one = 1e9, ten = 1e9;
    for (auto _ : state) {
        one = std::min(one, BuildAndLayout(texts));
        ten = std::min(ten, BuildAndLayout(texts * 10));
    }
    state.counters["ms_n"] = one * 1000;
    state.counters["ms_10n"] = ten * 1000;
    state.counters["ratio"] = ten / one;
    state.counters["goal_ratio"] = 12;
}
BENCHMARK(BM_LayoutRegistration)->Arg(16000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
