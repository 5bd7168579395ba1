// A dialogue window typing a 100-line block headless, one frame per iteration, advancing as
// soon as each line is finished. Goal: at most 20 microseconds per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/ui/ZUIBuild.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace {

// The least a dialogue window needs here: Box is where the lines go, and lineOver lets the
// benchmark loop see that a line has finished.
class BenchDialogueWin : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Node> Box;
    bool lineOver = false;

    void Init() override {
        ZUIWinDialogue::Init();
        OnLineOver = [this] { lineOver = true; };
    }
    void Advance() {
        // Cleared before Next, so that a line finishing inside that call still leaves the flag
        // set.
        lineOver = false;
        Next();
    }

protected:
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override { return Box; }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchDialogueWin, engine::ExecutionOrder::Windows);

namespace {

void BM_TypingFrame(benchmark::State& state) {
    // Console output would count into the frame times, so it is off until the loop is done.
    engine::Log::SetConsole(false);
    engine::Resources::SetRoot(std::filesystem::path(FS_BENCH_DATA) / "Resources");
    engine::Scene scene;
    engine::Ref<BenchDialogueWin> win;
    auto skeleton = moxly::ZSkeletonScene::Build(scene, [&](engine::Node& canvas) {
        win = moxly::ZUIBuild::AddWindow<BenchDialogueWin>("Win", &canvas);
        win->Box = moxly::ZUIBuild::AddLineBox("Box", &win->GetNode());
    });
    auto ui = skeleton.UI;
    auto dialogue = skeleton.Dialogue;

    auto open = [&] {
        dialogue->BlockPathToOpen = "Bench/1";
        ui->WinShow<BenchDialogueWin>(win);
    };
    open();
    std::int64_t lines = 0;
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);
        // Checked after the frame, so the cost of advancing falls into the same iteration as the
        // end of the line.
        if (win->lineOver) {
            win->Advance();
            ++lines;
        }
        // A closed window is opened again at once; otherwise the remaining iterations would time
        // an idle scene.
        if (!win->GetNode().ActiveSelf()) open();
    }
    state.counters["lines"] = static_cast<double>(lines);
    engine::Log::SetConsole(true);
}

}  // namespace

// The fixed count makes runs comparable: 20000 frames at 1/60 s are about 333 s of game time.
BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

BENCHMARK_MAIN();
