// A dialogue window typing a 100-line block headless, one frame per iteration, advancing as
// soon as each line is finished. Goal: at most 20 microseconds per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace {

class BenchDialogueWin : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Node> Box;
    bool lineOver = false;

    void Init() override {
        ZUIWinDialogue::Init();
        OnLineOver = [this] { lineOver = true; };
    }
    void Advance() {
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
    engine::Log::SetConsole(false);
    engine::Resources::SetRoot(std::filesystem::path(FS_BENCH_DATA) / "Resources");
    engine::Scene scene;
    auto managers = scene.CreateNode("Managers");
    managers->AddComponent<moxly::ZMgrEvent>();
    auto ui = managers->AddComponent<moxly::ZMgrUI>();
    auto block = scene.CreateNode("Block");
    block->SetActive(false);
    ui->BlockObj = block;
    managers->AddComponent<moxly::ZMgrAudio>();
    auto dialogue = managers->AddComponent<moxly::ZMgrDialogue>();

    auto winNode = scene.CreateNode("Win");
    winNode->SetActive(false);
    winNode->AddComponent<engine::CanvasGroup>();
    auto win = winNode->AddComponent<BenchDialogueWin>();
    auto box = engine::Node::Create("Box", winNode.Get());
    auto text = engine::Node::Create("Text", box.Get());
    auto content = engine::Node::Create("Content", text.Get());
    content->SetSizeDelta({1200, 300});
    content->AddComponent<engine::Text>();
    engine::Node::Create("ArrowNext", text.Get());
    engine::Node::Create("Label", engine::Node::Create("Speaker", text.Get()).Get())->AddComponent<engine::Text>();
    win->Box = box;
    ui->InitWin({engine::Ref<moxly::ZUIWin>(win)});

    auto open = [&] {
        dialogue->BlockPathToOpen = "Bench/1";
        ui->WinShow<BenchDialogueWin>(win);
    };
    open();
    std::int64_t lines = 0;
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);
        if (win->lineOver) {
            win->Advance();
            ++lines;
        }
        if (!winNode->ActiveSelf()) open();
    }
    state.counters["lines"] = static_cast<double>(lines);
    engine::Log::SetConsole(true);
}

}  // namespace

BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

BENCHMARK_MAIN();
