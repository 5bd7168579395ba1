#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/script/JsEngine.h"

// The worst script shapes a dialogue "js" command or "j" condition can hold: one long call into
// the interpreter's own library, where no script instruction runs between the start and the end,
// or a loop of calls that each take milliseconds.
// Each iteration runs the shape on an interpreter with the default time limit; "ms" is how long
// the last run took before it ended, the label how it ended (the timeout error, another error
// such as the regular-expression step limit, or a normal end).
namespace {

struct Shape {
    std::string name;
    std::string setup;   // run first, under its own budget
    std::string script;  // the measured call
};

// Four million a's to search for a million a's and a b: every position compares a million bytes.
constexpr const char* kHaystack =
    "var hay = 'a'; while (hay.length < (1 << 22)) hay += hay; var needle = hay.slice(0, 1 << 20) + 'b';";

// Sixteen million a's: the longest text that fits twice in the default memory limit.
constexpr const char* kLongText = "var text = 'a'; while (text.length < (1 << 24)) text += text;";

const Shape shapes[] = {
    {"RegexpBacktracking", "", "/(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaac')"},
    {"RegexpCaughtInALoop", "",
     "for (;;) { try { /(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaac') } catch (e) {} }"},
    {"JoinThreeMillion", "", "new Array(3000000).join('x').length"},
    {"SortNumbers", "var big = []; for (var i = 0; i < 200000; i++) big.push((i * 7919) % 200003);",
     "big.sort(); true"},
    {"IndexOfHugeArrayLike", "", "Array.prototype.indexOf.call({length: 2147483647}, 1)"},
    {"ReverseHugeArrayLike", "", "Array.prototype.reverse.call({length: 4294967295}); true"},
    {"StringSearchQuadratic", kHaystack,
     "hay.indexOf(needle)"},
    {"SplitQuadratic", kHaystack,
     "hay.split(needle).length"},
    {"ReplaceQuadratic", kHaystack,
     "hay.replace(needle, '').length"},
    {"JsonStringifyHuge", "", "JSON.stringify(new Array(20000000)).length"},
    {"LargestAllocation", "", "'x'.repeat(1 << 30).length"},
    // The memory limit reached with small objects: every collection walks them all.
    {"FillTheMemoryLimit", "", "var objects = []; for (;;) objects.push({n: objects.length});"},
    // Calls that each take milliseconds, many to one check of the time between instructions.
    {"LoopOfSearches", kLongText, "for (;;) text.indexOf('b')"},
    {"LoopOfConcatenations", kLongText, "for (;;) { var longer = text + 'x'; }"},
    {"LoopOfComparisons", kLongText + std::string("var other = text.slice(0, 1 << 23) + 'b';"), "for (;;) text < other"},
    {"LoopOfJsonQuoting", kLongText, "for (;;) JSON.stringify(text)"},
    // No step to count: one pass over the longest text that fits twice in the memory limit.
    {"LinearPassOverLongText", kLongText, "text.toUpperCase().length"},
};

void RunShape(benchmark::State& state, const Shape& shape) {
    std::string outcome;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::JsEngine js;
        try {
            if (!shape.setup.empty()) js.Execute(shape.setup);
        } catch (const engine::ScriptError& e) {
            state.SkipWithError((std::string("setup failed: ") + e.what()).c_str());
            return;
        }
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        try {
            js.Execute(shape.script);
            outcome = "ended normally";
        } catch (const engine::ScriptTimeoutError&) {
            outcome = "timeout error";
        } catch (const engine::ScriptError& e) {
            outcome = e.what();
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        js = engine::JsEngine();  // the heap is freed outside the measured time
        state.ResumeTiming();
    }
    state.counters["ms"] = ms;
    state.SetLabel(outcome);
}

const bool registered = [] {
    for (const Shape& s : shapes) {
        benchmark::RegisterBenchmark(("BM_LongCall/" + s.name).c_str(),
                                     [&s](benchmark::State& st) { RunShape(st, s); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
