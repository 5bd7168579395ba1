// Building every configuration table and the language table from the shipped files.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "game/data/gen/Tables.h"

namespace {

std::string ConfigPath(const std::string& file) {
    std::string path = FS_SOURCE_ASSETS;
    path.append("/Resources/Configs/").append(file).append(".json");
    return path;
}

// The texts as the start-up gathers them before parsing.
const std::map<std::string, std::string>& Texts() {
    // Filled on the first call and then kept, so BuildTablesFromTexts does its file reading before
    // its timed loop begins.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> t;
        for (std::string_view view : cfg::Tables::FileNames) {
            const std::string name(view);
            t[name] = engine::Files::ReadAllText(ConfigPath(name));
        }
        // The language table is built on its own below, so its text is added by name.
        t["tblocalechs"] = engine::Files::ReadAllText(ConfigPath("tblocalechs"));
        return t;
    }();
    return texts;
}

// Times parsing and building alone, with the texts already in memory. The difference from
// BuildTablesFromFiles is the cost of reading the files.
void BuildTablesFromTexts(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        // at throws for a name that was not gathered, so a mismatch ends the run instead of timing
        // an incomplete build.
        cfg::Tables tables([&texts](const std::string& file) { return engine::JsonNode::Parse(texts.at(file), file); });
        cfg::TbLocale language(engine::JsonNode::Parse(texts.at("tblocalechs"), "tblocalechs"));
        benchmark::DoNotOptimize(tables.TbTarot.DataList().data());
        benchmark::DoNotOptimize(language.DataList().data());
    }
}

void BuildTablesFromFiles(benchmark::State& state) {
    for (auto _ : state) {
        // Reads each requested file again in every iteration, though the operating system may
        // answer from its cache.
        cfg::Tables tables([](const std::string& file) {
            return engine::JsonNode::Parse(engine::Files::ReadAllText(ConfigPath(file)), file);
        });
        cfg::TbLocale language(
            engine::JsonNode::Parse(engine::Files::ReadAllText(ConfigPath("tblocalechs")), "tblocalechs"));
        benchmark::DoNotOptimize(tables.TbTarot.DataList().data());
        benchmark::DoNotOptimize(language.DataList().data());
    }
}

BENCHMARK(BuildTablesFromTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildTablesFromFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
