// One frame of a busy full-screen scene drawn by the software renderer at 1920x1080: a
// background picture, 29 more widgets (panels, buttons, icons, some turned or faded) and 400
// characters of mixed Chinese and Latin rich text. Once every glyph is cached, drawing a frame
// rasterises nothing. The game's scene adds the world under it (a full-screen map and two
// skeleton characters) and, during the code-fix glitch, a captured frame shown full-screen with
// the glitch on: those frames, a capture, and the memory over many glitch frames are measured too.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/assets/SkeletonData.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RawImage.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/backend/App.h"
#include "engine/backend/CameraCapture.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/SdlDrawTarget.h"
#include "engine/backend/SoftwareDrawTarget.h"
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

// A character's picture: an opaque figure (an ellipse, shaded) with a soft edge on clear pixels.
Ref<Texture2D> Silhouette(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);  // 1 at the figure's edge
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(120 + x * 100 / w);
            p[1] = static_cast<std::uint8_t>(90 + y * 100 / h);
            p[2] = 160;
            p[3] = static_cast<std::uint8_t>(std::clamp((1 - d) * 40.0f, 0.0f, 1.0f) * 255);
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

// 30 widgets: the background, 8 panels, 8 buttons, 8 icons, 5 texts (400 characters). Without
// the background the world shows through.
void Build(Scene& scene, bool background = true) {
    Scene::Batch batch(scene);
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* c = canvas.Get();
    if (background) {
        auto bg = Node::Create("Background", c);
        bg->SetAnchorMin({0, 0});
        bg->SetAnchorMax({1, 1});
        bg->AddComponent<Image>()->SetSprite(Sprite::Whole(Gradient(1920, 1080, false)));
    }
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
    for (auto _ : state) {
        renderer.Invalidate();  // drawn as if something had changed (BM_StillFrame: when nothing did)
        renderer.Draw(scene);
    }
    if (renderer.Glyphs().RasterCount() != rasterised) state.SkipWithError("a cached glyph was rasterised again");
    state.counters["characters"] = characters;
    state.counters["glyphs_drawn"] = renderer.LastFrame().glyphs;
    state.counters["quads"] = renderer.LastFrame().quads;
    state.counters["rasterised_after_warmup"] = static_cast<double>(renderer.Glyphs().RasterCount() - rasterised);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The same scene under a full-screen half-alpha layer (a dimmed screen behind a window), each
// iteration drawing it with the layer and without, so that both figures come from one run.
// Goal: at most 4 ms with the layer.
void BM_RenderFrameWithTranslucentLayer(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    Build(scene);
    auto layer = Place("Dim", scene.Find("Canvas").Get(), 0, 0, 0, 0);
    layer->SetAnchorMin({0, 0});
    layer->SetAnchorMax({1, 1});
    layer->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));
    scene.Frame(1.0 / 60.0);
    SoftwareDrawTarget target(1920, 1080);
    Renderer renderer(target);
    renderer.Draw(scene);
    using Clock = std::chrono::steady_clock;
    Clock::duration with{}, without{};
    for (auto _ : state) {
        layer->SetActive(true);
        auto t0 = Clock::now();
        renderer.Draw(scene);
        auto t1 = Clock::now();
        layer->SetActive(false);
        renderer.Draw(scene);
        without += Clock::now() - t1;
        with += t1 - t0;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ms_with_layer"] = std::chrono::duration<double, std::milli>(with).count() / n;
    state.counters["ms_without"] = std::chrono::duration<double, std::milli>(without).count() / n;
}
BENCHMARK(BM_RenderFrameWithTranslucentLayer)->Unit(benchmark::kMillisecond);

// The world of the game's scene: the main camera (100 pixels per unit), a full-screen map and
// two characters of 500 x 800 pixels (opaque figures on clear pixels), breathing and blinking
// unless not `moving`; `fading` puts the second one half-way through a fade, so it is composed
// in a layer.
void BuildWorld(Scene& scene, bool fading, bool moving = true) {
    Scene::Batch batch(scene);
    auto cam = Node::Create("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5.4f;
    auto map = Node::Create("Map");
    map->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Whole(Gradient(1920, 1080, false)));
    auto data = MakeRef<SkeletonData>();
    data->SetName("Visitor");
    data->SetPicture(Sprite::Whole(Silhouette(500, 800)));
    data->AddAnimation({"Breath", 2});
    data->AddAnimation({"eyesblink", 3});
    for (int i = 0; i < 2; ++i) {
        auto n = Node::Create("Spine" + std::to_string(i));
        n->SetPosition({i == 0 ? -4.0f : 4.0f, -1, 0});
        auto sk = n->AddComponent<SkeletonAnimation>();
        sk->SetSkeletonDataAsset(data);
        sk->Initialize(true);
        if (moving) {
            sk->GetAnimationState().SetAnimation(0, "Breath", true);
            sk->GetAnimationState().SetAnimation(1, "eyesblink", true);
        }
        n->AddComponent<SkeletonRenderTexture>()->color = Color(1, 1, 1, fading && i == 1 ? 0.5f : 1);
    }
}

// A full-screen raw image on top of everything showing `frame`, with the glitch on or off.
Ref<RawImage> AddFullScreenImage(Scene& scene, const Ref<Texture2D>& frame, bool glitch) {
    auto canvas = Node::Create("Overlay");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    auto n = Node::Create("RImgRender", canvas.Get());
    n->SetAnchorMin({0, 0});
    n->SetAnchorMax({1, 1});
    auto raw = n->AddComponent<RawImage>();
    raw->SetTexture(frame);
    raw->SetMaterialFloat("_UseGlitch", glitch ? 1 : 0);
    (void)scene;
    return raw;
}

// Resident memory of the process, in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0;
}

// The busy frame with the world under it: range(0) 1 also shows the captured glitch on top,
// range(1) 1 fades one character, range(2) 1 leaves out the UI's background so that the map
// and the characters show (the game's own frames; with the background they are covered).
void BM_RenderGameFrame(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    BuildWorld(scene, state.range(1) != 0);
    Build(scene, state.range(2) == 0);
    if (state.range(0) != 0) AddFullScreenImage(scene, Gradient(1920, 1080, false), true);
    scene.Frame(1.0 / 60.0);
    SoftwareDrawTarget target(1920, 1080);
    Renderer renderer(target);
    renderer.Draw(scene);
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);  // the characters move and the glitch changes every frame
        renderer.Draw(scene);
    }
    state.counters["world"] = renderer.LastFrame().world;
    state.counters["layers"] = renderer.LastFrame().layers;
    state.counters["glitches"] = renderer.LastFrame().glitches;
    state.counters["culled"] = renderer.LastFrame().culled;
}
BENCHMARK(BM_RenderGameFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"glitch", "fading", "world_shows"})
    ->Unit(benchmark::kMillisecond);

// The game's frame with its world after one frame, then the main camera's capture of it shown
// full-screen on top, glitched or plain.
void BuildGlitchScene(Scene& scene, bool glitch) {
    BuildWorld(scene, false);
    Build(scene);
    scene.Frame(1.0 / 60.0);
    auto rt = MakeRef<RenderTexture>(1920, 1080, 0);
    auto cam = Camera::Main();
    cam->targetTexture = rt;
    cam->Render();
    cam->targetTexture = nullptr;
    AddFullScreenImage(scene, rt, glitch);
}

// What the glitch sequence adds to a frame: the busy frame with the world, and the captured
// screen shown on top, plain (range 0) or glitched (range 1). Compare with BM_RenderGameFrame/0/0.
void BM_CapturedFrameShown(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    BuildGlitchScene(scene, state.range(0) != 0);
    SoftwareDrawTarget target(1920, 1080);
    Renderer renderer(target);
    renderer.Draw(scene);
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);
        renderer.Draw(scene);
    }
}
BENCHMARK(BM_CapturedFrameShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Rendering the main camera once into a screen-sized texture (the first step of the glitch).
void BM_CaptureScreen(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    BuildWorld(scene, false);
    Build(scene);
    scene.Frame(1.0 / 60.0);
    auto rt = MakeRef<RenderTexture>(1920, 1080, 0);
    auto cam = Camera::Main();
    cam->targetTexture = rt;
    cam->Render();  // the offscreen picture and its glyphs are made once
    // A panel's tint flips between captures, so each is drawn rather than found unchanged.
    auto panel = scene.Find("Canvas/Panel0")->GetComponent<Image>();
    bool flip = false;
    for (auto _ : state) {
        panel->SetColor(flip ? Color(1, 0.9f, 0.8f, 0.9f) : Color(1, 0.9f, 0.8f, 0.85f));
        flip = !flip;
        cam->Render();
    }
    cam->targetTexture = nullptr;
}
BENCHMARK(BM_CaptureScreen)->Unit(benchmark::kMillisecond);

// A screen drawn in software every frame, as a window without a GPU draws it.
class SoftwareScreen : public Backend {
public:
    bool PumpEvents(App&) override { return true; }
    double NextDelta() override { return 1.0 / 60.0; }
    void Present(Scene& scene) override { renderer_.Draw(scene); }
    const char* Name() const override { return "software screen"; }
    SoftwareFrame LastSoftwareFrame() override { return {&renderer_, &target_}; }

private:
    SoftwareDrawTarget target_{1920, 1080};
    Renderer renderer_{target_};
};

// Runs a call once in a frame's update: before the characters move (as the game's handlers of
// a click run: the event system goes first, animations late), or after everything moved.
class RunInFrame : public Component {
public:
    std::function<void()> call;
    bool afterMoves = false;

protected:
    void OnFrame() override {
        if (!afterMoves) Run();
    }
    void OnAfterFrame() override {
        if (afterMoves) Run();
    }

private:
    void Run() {
        if (!call) return;
        auto once = std::move(call);
        call = nullptr;
        once();
    }
};

// The glitch's first frame against the frame before it, in an app whose screen is drawn in
// software: the main camera's capture of the screen from inside the frame's update, then the
// frame showing it full-screen and glitched (its picture uploaded). range(0): 0 the characters
// stand still; 1 they breathe and blink, captured before they move in the frame; 2 captured
// after they moved, so that the screen's last frame is not what the camera sees and the
// capture draws its own. Goal: the capture and the glitch frame at most 1 ms more than the frame.
void BM_CaptureAndGlitchFrame(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    App app(AppOptions{}, std::make_unique<SoftwareScreen>());
    Scene& scene = app.GetScene();
    BuildWorld(scene, false, state.range(0) != 0);
    Build(scene, false);
    const bool afterMoves = state.range(0) == 2;
    auto rt = MakeRef<RenderTexture>(1920, 1080, 0);
    auto overlay = AddFullScreenImage(scene, rt, true);
    Node& shown = overlay->GetNode();
    shown.SetActive(false);
    auto cam = Camera::Main();
    using Clock = std::chrono::steady_clock;
    Clock::duration frame{}, glitched{}, captured{};
    auto runner = Node::Create("Runner")->AddComponent<RunInFrame>();
    runner->afterMoves = afterMoves;
    auto capture = [&] {
        runner->call = [&] {
            auto t = Clock::now();
            cam->targetTexture = rt;
            cam->Render();
            cam->targetTexture = nullptr;
            shown.SetActive(true);
            captured += Clock::now() - t;
        };
    };
    // Everything made once: glyphs, pictures, the capture's own offscreen picture.
    app.Step();
    capture();
    app.Step();
    shown.SetActive(false);
    app.Step();
    captured = {};
    auto taken = scene.Service<CameraCapture>().ScreensTaken();
    for (auto _ : state) {
        auto t0 = Clock::now();
        app.Step();
        auto t1 = Clock::now();
        capture();
        app.Step();
        glitched += Clock::now() - t1;
        frame += t1 - t0;
        shown.SetActive(false);
    }
    double n = static_cast<double>(state.iterations());
    double ms = std::chrono::duration<double, std::milli>(frame).count() / n;
    double msGlitched = std::chrono::duration<double, std::milli>(glitched).count() / n;
    state.counters["ms_frame"] = ms;
    state.counters["ms_capture_and_glitch_frame"] = msGlitched;
    state.counters["ms_added"] = msGlitched - ms;
    state.counters["ms_capture"] = std::chrono::duration<double, std::milli>(captured).count() / n;
    state.counters["screens_taken"] = static_cast<double>(scene.Service<CameraCapture>().ScreensTaken() - taken) / n;
}
BENCHMARK(BM_CaptureAndGlitchFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("characters")->Unit(benchmark::kMillisecond);

// 1,000 glitch frames after a capture: the heap and the resident memory after them, above what
// they were after the first glitch frame. A frame that made a new picture would add a screen's
// worth (8 MB) each time.
void BM_GlitchFramesMemory(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    constexpr double kScreenPicture = 1920.0 * 1080.0 * 4.0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene;
        BuildGlitchScene(scene, true);
        SoftwareDrawTarget target(1920, 1080);
        Renderer renderer(target);
        renderer.Draw(scene);
        std::ptrdiff_t heapBefore = bench_support::liveBytes.load();
        double residentBefore = ResidentBytes();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            scene.Frame(1.0 / 60.0);
            renderer.Draw(scene);
        }
        state.PauseTiming();
        double heapGrowth = static_cast<double>(bench_support::liveBytes.load() - heapBefore);
        double residentGrowth = ResidentBytes() - residentBefore;
        state.counters["heap_growth_MB"] = heapGrowth / 1e6;
        state.counters["resident_growth_MB"] = residentGrowth / 1e6;
        if (residentGrowth > kScreenPicture || heapGrowth > kScreenPicture) {
            state.SkipWithError("1,000 glitch frames grew the memory by more than a screen-sized picture");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GlitchFramesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A window without a GPU (SDL's software renderer on a 1280x720 picture standing for the
// window): the busy frame drawn by our rasteriser and uploaded as one texture, then
// letterboxed into the window, as SdlBackend does; beside it, the same frame drawn through
// SDL's software renderer into a screen-sized target texture and letterboxed the same way.
// Both figures from one run. Goal: the window frame well within 16 ms (60 frames a second).
void BM_WindowFrameWithoutGpu(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    Build(scene);
    scene.Frame(1.0 / 60.0);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(window);
    SDL_Texture* upload = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 1920, 1080);
    SDL_Texture* drawn = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1920, 1080);
    if (!upload || !drawn) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (SDL_Texture* t : {upload, drawn}) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    }
    const SDL_Rect box{0, 0, 1280, 720};
    auto show = [&](SDL_Texture* frame) {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, frame, nullptr, &box);
        SDL_RenderFlush(sdl);
    };
    SoftwareDrawTarget software(1920, 1080);
    Renderer ours(software);
    SdlDrawTarget sdlTarget(sdl, 1920, 1080);
    Renderer theirs(sdlTarget);
    // Each frame drawn as if something had changed (BM_StillFrame: when nothing did).
    auto drawOurs = [&] {
        ours.Invalidate();
        ours.Draw(scene);
        SDL_UpdateTexture(upload, nullptr, software.Surface()->pixels, software.Surface()->pitch);
        show(upload);
    };
    auto drawTheirs = [&] {
        SDL_SetRenderTarget(sdl, drawn);
        theirs.Invalidate();
        theirs.Draw(scene);
        SDL_SetRenderTarget(sdl, nullptr);
        show(drawn);
    };
    drawOurs();
    drawTheirs();
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, theirsTime{}, uploadTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        drawOurs();
        auto t1 = Clock::now();
        drawTheirs();
        theirsTime += Clock::now() - t1;
        oursTime += t1 - t0;
        state.PauseTiming();
        auto t2 = Clock::now();
        SDL_UpdateTexture(upload, nullptr, software.Surface()->pixels, software.Surface()->pitch);
        show(upload);
        uploadTime += Clock::now() - t2;
        state.ResumeTiming();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ms_software_target_and_upload"] = std::chrono::duration<double, std::milli>(oursTime).count() / n;
    state.counters["ms_upload_and_letterbox"] = std::chrono::duration<double, std::milli>(uploadTime).count() / n;
    state.counters["ms_sdl_software_renderer"] = std::chrono::duration<double, std::milli>(theirsTime).count() / n;
    SDL_DestroyTexture(drawn);
    SDL_DestroyTexture(upload);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(window);
}
BENCHMARK(BM_WindowFrameWithoutGpu)->Unit(benchmark::kMillisecond);

// A still screen: the busy frame drawn again with nothing changed (recorded, found the same as
// what the target shows, not drawn) beside the same frame drawn (the target told it lost its
// pixels), both in each iteration; medians of each. Before, every frame was drawn: a ratio of 1.
// Goal: a still frame costs at most a tenth of a drawn one.
void BM_StillFrame(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Scene scene;
    Build(scene);
    scene.Frame(1.0 / 60.0);
    SoftwareDrawTarget target(1920, 1080);
    Renderer renderer(target);
    renderer.Draw(scene);
    using Clock = std::chrono::steady_clock;
    std::vector<double> stillNs, drawnNs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        renderer.Draw(scene);
        auto t1 = Clock::now();
        if (!renderer.LastFrame().still) state.SkipWithError("a frame in which nothing changed was drawn");
        renderer.Invalidate();
        renderer.Draw(scene);
        auto t2 = Clock::now();
        stillNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        drawnNs.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    double still = median(stillNs), drawn = median(drawnNs);
    state.counters["ms_still"] = still / 1e6;
    state.counters["ms_drawn"] = drawn / 1e6;
    state.counters["still_over_drawn"] = drawn > 0 ? still / drawn : 0;
    state.counters["goal_ratio"] = 0.1;
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
