// The fixed cost of drawing one widget: a screen of many tiny widgets (a window's worth of
// panels, rows, buttons and pictures under canvas groups and a scroll view) drawn against the
// same canvas with no widget, both in each iteration, so that the difference per widget comes
// from one run. The widgets are a canvas unit across (a fraction of a pixel) or off the screen,
// so that what is left is the walk, the look-ups, the tints and the recording, not pixels.
// Goal: at most 100 ns per widget; before this walk it was 950 ns (the median, on this machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

constexpr int kWindows = 10;
constexpr int kRows = 10;
constexpr int kPerRow = 20;
constexpr int kWidgets = kWindows * kRows * kPerRow;

Ref<Node> Place(const std::string& name, Node* parent, float x, float y, float size) {
    auto n = Node::Create(name, parent);
    n->SetAnchoredPosition({x, y});
    n->SetSizeDelta({size, size});
    return n;
}

// Ten windows, each with a canvas group, ten rows and twenty widgets a row: pictures, every
// fifth a button over its picture, every seventh a raw image. `offscreen` puts the windows
// beyond the right edge of the screen.
Ref<Node> Build(Scene& scene, bool widgets, bool offscreen) {
    Scene::Batch batch(scene);
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    if (!widgets) return canvas;
    auto sprite = Sprite::Whole(MakeRef<Texture2D>(4, 4, std::vector<std::uint8_t>(64, 200)));
    auto texture = MakeRef<Texture2D>(4, 4, std::vector<std::uint8_t>(64, 120));
    for (int w = 0; w < kWindows; ++w) {
        auto window = Place("Window" + std::to_string(w), canvas.Get(), (offscreen ? 4000.0f : -800.0f) + w * 160, 0, 150);
        window->AddComponent<CanvasGroup>()->alpha = w % 2 ? 1.0f : 0.9f;
        window->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));  // a clear window frame
        Node* parent = window.Get();
        if (w == 0) {
            auto view = Place("Scroll View", window.Get(), 0, 0, 150);
            view->AddComponent<ScrollRect>();
            parent = view.Get();
        }
        for (int r = 0; r < kRows; ++r) {
            auto row = Place("Row" + std::to_string(r), parent, 0, -70 + r * 14.0f, 140);
            for (int i = 0; i < kPerRow; ++i) {
                auto n = Place("Widget" + std::to_string(i), row.Get(), -70 + i * 7.0f, 0, 1);
                int k = (w * kRows + r) * kPerRow + i;
                if (k % 7 == 0) {
                    n->AddComponent<RawImage>()->SetTexture(texture);
                    continue;
                }
                auto image = n->AddComponent<Image>();
                image->SetSprite(sprite);
                if (k % 5 == 0) n->AddComponent<Button>()->targetGraphic = image;
            }
        }
    }
    return canvas;
}

// range(0): 0 tiny widgets on the screen, 1 off the screen.
void BM_WidgetFixedCost(benchmark::State& state) {
    Screen::SetSize(320, 180);
    bool offscreen = state.range(0) != 0;
    Scene empty;
    Build(empty, false, offscreen);
    empty.Frame(1.0 / 60.0);
    Scene busy;
    Build(busy, true, offscreen);
    busy.Frame(1.0 / 60.0);
    SoftwareDrawTarget emptyTarget(320, 180), busyTarget(320, 180);
    Renderer emptyRenderer(emptyTarget), busyRenderer(busyTarget);
    emptyRenderer.Draw(empty);
    busyRenderer.Draw(busy);
    // Per iteration, so that the median and the best run can be told apart from the load of
    // the machine: the best runs are the ones nothing else got in the way of.
    using Clock = std::chrono::steady_clock;
    std::vector<double> emptyNs, busyNs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        emptyRenderer.Draw(empty);
        auto t1 = Clock::now();
        busyRenderer.Draw(busy);
        auto t2 = Clock::now();
        emptyNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        busyNs.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    double emptyMedian = median(emptyNs), busyMedian = median(busyNs);
    state.counters["ns_per_widget"] = (busyMedian - emptyMedian) / kWidgets;
    state.counters["ns_per_widget_best"] = emptyNs.empty() ? 0.0 : (busyNs.front() - emptyNs.front()) / kWidgets;
    state.counters["goal_ns"] = 100;
    state.counters["before_ns"] = 950;  // this benchmark on the walk that searched and cast every frame
    state.counters["us_empty_scene"] = emptyMedian / 1000;
    state.counters["quads"] = busyRenderer.LastFrame().quads;
}
BENCHMARK(BM_WidgetFixedCost)->Arg(0)->Arg(1)->ArgName("offscreen")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
