// The busiest screen of the shipped game drawn by the software renderer at 1920x1080: the talk
// screen of a visit over the shop's map with the visitor's character, its chat log full (more
// bubbles than it shows, the shipped visit's lines). The scene is the shipped one
// (assets/Scenes/Main.scene.json); the visit opens as the game opens it, on the big-portrait
// window, whose next line hands over to the talk screen. Goal: at most 4 ms a frame drawn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/serial/SceneFile.h"
#include "engine/storage/Files.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ZMgrGame.h"
#include "game/ZWinByName.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIWinMain.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path Assets(FS_SOURCE_ASSETS);
constexpr const char* Visit = "Lily1";
constexpr int LogBubbles = 30;

bool RunUntil(Scene& scene, const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        scene.Frame(1.0 / 60);
    }
    return done();
}

void Frames(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0 / 60);
}

bool Settled(Scene& scene) {
    Frames(scene, 1);
    return RunUntil(scene, [] { return !moxly::ZMgrUI::Instance().IsBlocked(); });
}

// The visit's lines in file order: frame type and text.
std::vector<std::pair<std::string, std::string>> VisitLines() {
    std::ifstream in(Assets / "Resources" / "Dialogues" / (std::string(Visit) + ".json"));
    auto doc = nlohmann::ordered_json::parse(in);
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [id, lines] : doc.items()) {
        for (auto& l : lines) {
            std::string frame = l.value("FrameType", "");
            if (frame == "left" || frame == "right" || frame == "small") out.emplace_back(frame, l.value("Content", ""));
        }
    }
    return out;
}

// Builds the talk screen; an empty text when it is ready, else what went wrong.
std::string BuildTalkScreen(Scene& scene) {
    SceneFile::Load(scene, Assets / "Scenes" / "Main.scene.json");
    auto& data = game::ZMgrData::Instance();
    if (!RunUntil(scene, [&] { return data.Config.HasValue(); })) return "the tables were never read";
    if (!Settled(scene)) return "the title's input block stayed";
    data.Persist = game::ZDataPersist{};
    data.Temp = game::ZDataTemp{};
    game::ZMgrGame::Ins->MapChange("Shop");
    game::ZWinByName::Hide("ZUIWinTitle");
    moxly::ZMgrDialogue::Instance().BlockPathToOpen = std::string(Visit) + "/10010";
    game::ZWinByName::Show("ZUIWinDialogueMain");
    if (!Settled(scene)) return "the big-portrait window's block stayed";
    Frames(scene, 300);  // the first line types out
    auto next = scene.Find("Canvas/ZUIWinDialogueMain/BtnNext");
    if (!next) return "no next button on the big-portrait window";
    auto& input = scene.Service<Input>();
    Vec2 p = RectTransformUtility::ScreenCenterOf(*next);
    input.PointerMove(p);
    input.Click(p);
    auto main = RefCast<game::ZUIWinMain>(game::ZWinByName::Find("ZUIWinMain"));
    if (!main) return "no talk screen";
    if (!RunUntil(scene, [&] { return main->GetNode().ActiveInHierarchy(); })) return "the talk screen never showed";
    Frames(scene, 300);

    // The rest of the log: the visit's lines in their bubbles, as the screen makes them.
    auto& content = *main->Content();
    auto scroll = content.Parent();
    while (scroll && !scroll->Find(game::ZUIWinMain::TemplateLeft)) scroll = scroll->Parent();
    if (!scroll) return "no bubble templates";
    auto lines = VisitLines();
    if (lines.empty()) return "the visit has no talk lines";
    // Past the lines the screen has shown already.
    for (std::size_t i = static_cast<std::size_t>(content.ChildCount()); content.ChildCount() < LogBubbles; ++i) {
        const auto& [frame, text] = lines[i % lines.size()];
        const char* name = frame == "small" ? game::ZUIWinMain::TemplateSmall
                           : frame == "left" ? game::ZUIWinMain::TemplateLeft
                                             : game::ZUIWinMain::TemplateRight;
        auto clone = SceneFile::Instantiate(*scroll->Find(name), &content);
        clone->SetActive(true);
        auto t = clone->Find("Text/Content");
        if (!t || !t->GetComponent<Text>()) return "a bubble has no Text/Content";
        t->GetComponent<Text>()->SetText(text);
    }
    Frames(scene, 2);  // laid out
    // At the newest line, as the screen scrolls after each.
    auto view = scroll->GetComponent<ScrollRect>();
    if (!view) return "the chat log has no scroll view";
    view->SetVerticalNormalizedPosition(0);
    Frames(scene, 120);
    if (!scene.FindComponent<SkeletonAnimation>()) return "no character";
    return {};
}

void BM_TalkScreenFrame(benchmark::State& state) {
    auto data = fs::temp_directory_path() / ("talk-bench-" + std::to_string(getpid()));
    Files::SetDataFolder(data);
    Resources::SetRoot(Assets / "Resources");
    StreamingAssets::SetRoot(Assets / "StreamingAssets");
    Screen::SetSize(1920, 1080);
    {
        Scene scene;
        if (auto problem = BuildTalkScreen(scene); !problem.empty()) {
            state.SkipWithError(problem.c_str());
        } else {
            SoftwareDrawTarget target(1920, 1080);
            Renderer renderer(target);
            renderer.Draw(scene);  // glyphs and pictures made once
            using Clock = std::chrono::steady_clock;
            Clock::duration drawn{};
            for (auto _ : state) {
                scene.Frame(1.0 / 60);  // the character breathes, the screen's tweens run
                auto t0 = Clock::now();
                renderer.Draw(scene);
                drawn += Clock::now() - t0;
            }
            state.counters["draw_ms"] = std::chrono::duration<double, std::milli>(drawn).count() /
                                        static_cast<double>(state.iterations());
            state.counters["goal_draw_ms"] = 4;
            state.counters["bubbles"] = LogBubbles;
            state.counters["glyphs_drawn"] = renderer.LastFrame().glyphs;
            state.counters["quads"] = renderer.LastFrame().quads;
            state.counters["culled"] = renderer.LastFrame().culled;
            state.counters["world"] = renderer.LastFrame().world;
        }
    }
    Resources::UnloadAll();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_TalkScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
