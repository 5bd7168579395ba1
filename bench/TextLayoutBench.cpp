#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/TextLayout.h"

// A 200-character line of mixed Chinese and Latin text with two links, laid out (markup,
// line breaks, wrapping, positions) once the glyph metrics are cached.
static void BM_LayoutMixedLine(benchmark::State& state) {
    std::string text = "今天的客人说: hello world，我们去<link=1>海边</link>看看吧。Fortune shop 的<link=2>灯</link>还亮着。";
    const std::string filler = "老板娘笑着说 good night，明天见。";
    engine::TextLayout probe;
    engine::TextInfo count;
    while (true) {
        probe.Layout(text, {}, count);
        if (count.characterCount >= 200) break;
        text += filler;
    }
    while (count.characterCount > 200) {  // trim whole characters back to exactly 200
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
        probe.Layout(text, {}, count);
    }
    engine::TextLayout layout;
    engine::TextLayoutSettings s;
    s.fontSize = 36;
    s.rect = {-700, -300, 1400, 600};
    engine::TextInfo info;
    layout.Layout(text, s, info);  // fills the metric cache
    state.counters["chars"] = info.characterCount;
    state.counters["links"] = info.linkCount;
    for (auto _ : state) {
        layout.Layout(text, s, info);
        benchmark::DoNotOptimize(info.characterInfo.data());
    }
}
BENCHMARK(BM_LayoutMixedLine)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
