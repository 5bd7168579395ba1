// Loading a dialogue file: the 1 MB text read into blocks of line records, against the raw
// ordered parse of the same bytes. Goal: at most the raw parse ("ratio" at most 1), with at
// most twice the file size held at the peak ("peak_x_file", the blocks themselves included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "moxly/managers/ZMgrDialogue.h"
#include "AllocationCount.h"

namespace {

// About 1 MB of dialogue-shaped JSON: blocks of lines with every key filled.
const std::string& DialogueText() {
    static const std::string text = [] {
        std::string s = "{\n";
        int block = 10001;
        bool firstBlock = true;
        while (s.size() < (1u << 20)) {
            if (!firstBlock) s += ",\n";
            firstBlock = false;
            s += "  \"" + std::to_string(block) + "\": [\n";
            for (int i = 0; i < 20; ++i) {
                if (i) s += ",\n";
                s += R"(    {"BlockID": )" + std::to_string(block) + R"(, "Index": )" + std::to_string(i) +
                     R"(, "Name": "莫克斯", "FrameType": "left", "Icon": "mox_happy", "Content": "这是第)" +
                     std::to_string(i) + R"(句话，<color=#ff0000>重点</color>在这里。The quick brown fox.", "Voice": "", "Codes": "0,sound,play,typing|W5,delay,0.5|12,j,Start/10002", "InnerID": )" +
                     std::to_string(i % 5) + "}";
            }
            s += "\n  ]";
            ++block;
        }
        s += "\n}\n";
        return s;
    }();
    return text;
}

void BM_RawParse(benchmark::State& state) {
    const auto& text = DialogueText();
    for (auto _ : state) {
        auto j = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ConvertFile(benchmark::State& state) {
    const auto& text = DialogueText();
    for (auto _ : state) {
        auto blocks = moxly::ZMgrDialogue::ConvertFile(text, "Dialogues/Bench");
        benchmark::DoNotOptimize(blocks);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Both in the same iterations, so that the ratio is measured under the same conditions.
void BM_ConvertVersusRaw(benchmark::State& state) {
    const auto& text = DialogueText();
    using Clock = std::chrono::steady_clock;
    Clock::duration raw{}, convert{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto j = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(j);
        auto t1 = Clock::now();
        auto blocks = moxly::ZMgrDialogue::ConvertFile(text, "Dialogues/Bench");
        benchmark::DoNotOptimize(blocks);
        auto t2 = Clock::now();
        raw += t1 - t0;
        convert += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(convert).count() / std::chrono::duration<double>(raw).count();
    state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);

    // Peaks, once each, outside the timing.
    auto peakOf = [&](auto&& load) {
        auto base = bench_support::liveBytes.load();
        bench_support::ResetPeak();
        load();
        return static_cast<double>(bench_support::PeakAbove(base)) / static_cast<double>(text.size());
    };
    state.counters["peak_x_file"] = peakOf([&] {
        auto blocks = moxly::ZMgrDialogue::ConvertFile(text, "Dialogues/Bench");
        benchmark::DoNotOptimize(blocks);
    });
    state.counters["raw_peak_x_file"] = peakOf([&] {
        auto j = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(j);
    });
}

}  // namespace

BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertVersusRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
