// A dialogue-shaped file of about 1 MB read through JsonNode into line records, against the raw
// ordered_json parse of the same bytes. Prints the ratio of the two at the end.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonNode.h"
#include "engine/json/JsonWriter.h"
#include "moxly/JsonNodeExtension.h"
#include "moxly/data/ZConfigDialogue.h"

namespace {

// The real line record, as the dialogue engine reads it.
using Line = moxly::ZConfigDialogue;

// Built once, on the first call, and shared by both benchmarks, so they parse the same bytes. main
// asks for it before any benchmark runs, which keeps the building out of the timings.
const std::string& DialogueText() {
    static const std::string text = [] {
        // The text "null" is among the values on purpose of coverage: it is an ordinary string,
        // unlike the JSON null written for Voice.
        const char* names[] = {"占卜师", "莉莉安", "老约翰", "null"};
        const char* frames[] = {"", "big", "left", "small"};
        const char* contents[] = {
            "今晚的月亮有些奇怪，你是来问<link=\"k1\"><color=#c33>失踪的戒指</color></link>的吗？",
            "我只是路过……不过既然来了，就替我看看运势吧。",
            "null",
            "",
            "那张牌上画着一座倒塌的高塔，她的手在发抖。",
        };
        const char* codes[] = {"", "0,sound,play,typing", "W5,delay,1.5|8,js,a=1", "0,chara,lily\n3,clue,ring01"};
        engine::JsonWriter w;
        w.BeginObject();
        int block = 10001;
        // The size is checked between blocks only, so the last block is whole and the text ends
        // somewhat above 1,000,000 bytes.
        while (w.Text().size() < 1'000'000) {
            w.Key(std::to_string(block));
            w.BeginArray();
            for (int i = 0; i < 12; ++i) {
                const int k = block * 7 + i;
                w.BeginObject();
                w.Key("BlockID"), w.Int(block);
                w.Key("Index"), w.Int(i);
                w.Key("Name"), w.String(names[k % 4]);
                w.Key("FrameType"), w.String(frames[k % 4]);
                w.Key("Icon"), w.String(k % 3 ? "head_lily" : "");
                w.Key("Content"), w.String(contents[k % 5]);
                w.Key("Voice"), w.Null();
                w.Key("Codes"), w.String(codes[k % 4]);
                w.Key("InnerID"), w.Int(i == 5 ? 2 : 0);
                w.EndObject();
            }
            w.EndArray();
            ++block;
        }
        w.EndObject();
        return w.Take();
    }();
    return text;
}

void RawOrderedJsonParse(benchmark::State& state) {
    const std::string& text = DialogueText();
    for (auto _ : state) {
        auto doc = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Times the parse and the conversion together, so its ratio to the raw parse covers the whole way
// from text to records grouped by block id.
void JsonNodeToLineRecords(benchmark::State& state) {
    const std::string& text = DialogueText();
    for (auto _ : state) {
        const engine::JsonNode root = engine::JsonNode::Parse(text, "Dialogues/Bench");
        // Fetched once per pass and handed to each Deserialize call, instead of being asked for
        // again at every line.
        const auto& props = moxly::RecordPropertyList<Line>::Of();
        std::map<std::int32_t, std::vector<Line>> blocks;
        root.ForEachMember([&](const std::string& key, const engine::JsonNode& lines) {
            std::vector<Line> list;
            list.reserve(lines.Count());
            lines.ForEachElement(
                [&](const engine::JsonNode& line) { list.push_back(moxly::JsonNodeExtension::Deserialize(line, &props)); });
            // Stays 0 if the key does not start with a number; "10001" gives 10001.
            std::int32_t id = 0;
            std::from_chars(key.data(), key.data() + key.size(), id);
            // emplace keeps the first entry when two keys give the same id. The generated ids are
            // distinct, as block grows by one each time.
            blocks.emplace(id, std::move(list));
        });
        benchmark::DoNotOptimize(blocks);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(RawOrderedJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonNodeToLineRecords)->Unit(benchmark::kMillisecond);

// Keeps each run's time so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Skips aggregates such as means. A later run of the same name replaces the earlier time.
        // Both benchmarks report in milliseconds, so the times can be divided directly.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("dialogue file: %zu bytes\n", DialogueText().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave out either benchmark; then no ratio is printed.
    const auto raw = reporter.times.find("RawOrderedJsonParse");
    const auto node = reporter.times.find("JsonNodeToLineRecords");
    if (raw != reporter.times.end() && node != reporter.times.end() && raw->second > 0)
        std::printf("JsonNode to line records / raw ordered_json parse: %.2f (goal <= 1.50)\n",
                    node->second / raw->second);
    benchmark::Shutdown();
    // The goal is only printed: a ratio above it still exits with 0.
    return 0;
}
