// Registering texts for layout: N texts created under one canvas, the frame that lays them
// out, and the scene's end. Goal: linear, ten times the texts within twelve times the time;
// "ratio" is measured in the same iterations against ten times as many texts. (Below some
// tens of thousands the whole scene fits in the caches, which flatters the smaller side.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

double BuildAndLayout(int texts) {
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    {
        Scene scene;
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
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_LayoutRegistration(benchmark::State& state) {
    int texts = static_cast<int>(state.range(0));
    double one = 0, ten = 0;
    for (auto _ : state) {
        one += BuildAndLayout(texts);
        ten += BuildAndLayout(texts * 10);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ms_n"] = one * 1000 / n;
    state.counters["ms_10n"] = ten * 1000 / n;
    state.counters["ratio"] = ten / one;
}
BENCHMARK(BM_LayoutRegistration)->Arg(16000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
