#include <benchmark/benchmark.h>

#include <string>

#include "engine/script/JsEngine.h"

// What a "j" condition costs: compile and run one short expression in the shared scope.
static void BM_EvaluateCondition(benchmark::State& state) {
    engine::JsEngine js;
    js.Execute("var count = 3; var name = 'visitor';");
    for (auto _ : state) {
        benchmark::DoNotOptimize(js.EvaluateBoolean("count > 0 && name === 'visitor'"));
    }
}
BENCHMARK(BM_EvaluateCondition);

static void BM_HostFunctionCall(benchmark::State& state) {
    engine::JsEngine js;
    std::size_t total = 0;
    js.RegisterFunction("flagset", [&](const std::string& s) { total += s.size(); });
    for (auto _ : state) {
        js.Execute("flagset('isKeyword1')");
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_HostFunctionCall);

BENCHMARK_MAIN();
