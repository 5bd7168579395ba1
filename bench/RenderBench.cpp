// One frame of a busy full-screen scene drawn by the software renderer at 1920x1080: a
// background picture, 29 more widgets (panels, buttons, icons, some turned or faded) and 400
// characters of mixed Chinese and Latin rich text. Once every glyph is cached, drawing a frame
// rasterises nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

Ref<Texture2D> Gradient(int w, int h, bool transparent) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 120;
            p[3] = transparent ? static_cast<std::uint8_t>(128 + (x + y) % 128) : 255;
        }
    }
    return MakeRef<Texture2D>(w, h, std::move(px));
}

Ref<Node> Place(const std::string& name, Node* parent, float x, float y, float w, float h) {
    auto n = Node::Create(name, parent);
    n->SetAnchoredPosition({x, y});
    n->SetSizeDelta({w, h});
    return n;
}

// 30 widgets: the background, 8 panels, 8 buttons, 8 icons, 5 texts (400 characters).
void Build(Scene& scene) {
    Scene::Batch batch(scene);
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* c = canvas.Get();
    auto bg = Node::Create("Background", c);
    bg->SetAnchorMin({0, 0});
    bg->SetAnchorMax({1, 1});
    bg->AddComponent<Image>()->SetSprite(Sprite::Whole(Gradient(1920, 1080, false)));
    auto panelSprite = Sprite::Whole(Gradient(256, 256, true));
    auto iconSprite = Sprite::Whole(Gradient(96, 96, true));
    for (int i = 0; i < 8; ++i) {
        auto panel = Place("Panel" + std::to_string(i), c, -720 + (i % 4) * 480, i < 4 ? 250 : -250, 420, 400);
        auto img = panel->AddComponent<Image>();
        img->SetSprite(panelSprite);
        img->SetColor(Color(1, 0.9f, 0.8f, 0.9f));
        if (i == 2) panel->SetLocalEulerAngles({0, 50, 0});  // a card turning
        if (i == 5) panel->AddComponent<CanvasGroup>()->alpha = 0.6f;
        if (i == 6) panel->AddComponent<RectMask2D>();
        auto button = Place("Button", panel.Get(), 0, -150, 300, 70);
        button->AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.6f, 1));
        auto icon = Place("Icon", panel.Get(), -140, 140, 96, 96);
        icon->AddComponent<Image>()->SetSprite(iconSprite);
    }
    const std::string line = "命运之轮正在转动，<color=#FFD27F>The wheel of fortune</color> turns; 今天想问些什么呢？";
    const std::vector<std::string> texts = {
        "<b>Fortune Shop</b> 占卜店 · Chapter One: the first visitor of the day",
        line + " " + line,
        "Clue: <color=#7FD4FF>a torn letter</color> found under the counter, signed with a crescent moon.",
        "塔罗牌：<i>The Star</i>，正位。希望、灵感与平静。The coins answer yes.",
        "HP 6/6   Visitors 1/5   Clues 3   Products made 0   Tips: hold Ctrl to hurry.",
    };
    int total = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto node = Place("Text" + std::to_string(i), c, 0, 470 - static_cast<float>(i) * 230, 1800, 120);
        auto t = node->AddComponent<Text>();
        t->SetFontSize(i == 0 ? 56 : 40);
        t->SetText(texts[i]);
        total += t->CharacterCount();
    }
    // Pad the last text to exactly 400 characters.
    auto last = scene.Find("Canvas/Text4")->GetComponent<Text>();
    std::string pad = last->GetText();
    while (total < 400) {
        pad += "x";
        ++total;
    }
    last->SetText(pad);
}

void BM_RenderFrame(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    Build(scene);
    scene.Frame(1.0 / 60.0);
    int characters = 0;
    for (auto& t : scene.FindComponents<Text>()) characters += t->CharacterCount();
    SoftwareDrawTarget target(1920, 1080);
    Renderer renderer(target);
    renderer.Draw(scene);  // fills the glyph cache and uploads the pictures
    auto rasterised = renderer.Glyphs().RasterCount();
    for (auto _ : state) renderer.Draw(scene);
    if (renderer.Glyphs().RasterCount() != rasterised) state.SkipWithError("a cached glyph was rasterised again");
    state.counters["characters"] = characters;
    state.counters["glyphs_drawn"] = renderer.LastFrame().glyphs;
    state.counters["quads"] = renderer.LastFrame().quads;
    state.counters["rasterised_after_warmup"] = static_cast<double>(renderer.Glyphs().RasterCount() - rasterised);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
