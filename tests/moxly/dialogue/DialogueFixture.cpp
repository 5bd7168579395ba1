#include "DialogueFixture.h"

#include <filesystem>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(dialogue_test::TestDialogueWin, engine::ExecutionOrder::Windows);
ENGINE_REGISTER_COMPONENT(dialogue_test::TestCtrl, engine::ExecutionOrder::Default);

namespace dialogue_test {

DialogueFixture::DialogueFixture() {
    engine::Resources::SetRoot(std::filesystem::path(FS_TEST_DATA) / "dialogue" / "Resources");

    auto managers = scene.CreateNode("Managers");
    managers->AddComponent<moxly::ZMgrEvent>();
    res = managers->AddComponent<moxly::ZMgrRes>();
    ui = managers->AddComponent<moxly::ZMgrUI>();
    auto block = scene.CreateNode("Block");
    block->SetActive(false);
    ui->BlockObj = block;
    audio = managers->AddComponent<moxly::ZMgrAudio>();
    dialogue = managers->AddComponent<moxly::ZMgrDialogue>();
    ctrl = managers->AddComponent<TestCtrl>();
    dialogue->SetCtrlDialogueCode(ctrl);

    auto winNode = scene.CreateNode("Win");
    winNode->SetActive(false);
    winNode->AddComponent<engine::CanvasGroup>();
    win = winNode->AddComponent<TestDialogueWin>();
    auto box = engine::Node::Create("Box", winNode.Get());
    auto text = engine::Node::Create("Text", box.Get());
    auto content = engine::Node::Create("Content", text.Get());
    content->SetSizeDelta({1200, 300});
    content->AddComponent<engine::Text>();
    arrow = engine::Node::Create("ArrowNext", text.Get());
    auto speakerRoot = engine::Node::Create("Speaker", text.Get());
    auto label = engine::Node::Create("Label", speakerRoot.Get());
    label->SetSizeDelta({400, 60});
    speaker = label->AddComponent<engine::Text>();
    win->Box = box;
    bgOld = engine::Node::Create("BGOld", winNode.Get())->AddComponent<engine::RawImage>();
    bgNew = engine::Node::Create("BGNew", winNode.Get())->AddComponent<engine::RawImage>();
    win->SetBackgrounds(bgOld, bgNew);

    auto boxNode = scene.CreateNode("MsgBox");
    boxNode->SetActive(false);
    boxNode->AddComponent<engine::CanvasGroup>();
    msgBox = boxNode->AddComponent<moxly::ZUIWinMsgBox>();

    ui->InitWin({engine::Ref<moxly::ZUIWin>(win), engine::Ref<moxly::ZUIWin>(msgBox)});
}

DialogueFixture::~DialogueFixture() = default;

void DialogueFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

bool DialogueFixture::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Frame(dt);
    }
    return pred();
}

void DialogueFixture::Open(const std::string& blockPath) {
    dialogue->BlockPathToOpen = blockPath;
    ui->WinShow<TestDialogueWin>(win);
    ASSERT_TRUE(RunUntil([&] { return !ui->IsBlocked() && win->DData && win->DData->DIndex >= 0; })) << "did not open";
}

void DialogueFixture::Advance() {
    RunUntil([&] { return arrow->ActiveSelf() || !WindowShown(); });
    win->Next();
    RunUntil([&] { return !ui->IsBlocked(); });
}

void DialogueFixture::Close() {
    ui->WinHide<TestDialogueWin>(win);
    RunUntil([&] { return !WindowShown(); });
}

void DialogueFixture::ShowUntilClosed(const std::string& blockPath) {
    log.Clear();
    win->overCalls = 0;
    dialogue->BlockPathToOpen = blockPath;
    ui->WinShow<TestDialogueWin>(win);
    RunUntil([&] { return win->overCalls > 0; });
    RunUntil([&] { return !WindowShown() && !ui->IsBlocked(); });
}

float DialogueFixture::CharAlpha(int i) {
    const auto& info = win->TxtContentNow->GetTextInfo();
    return info.characterInfo.at(static_cast<std::size_t>(i)).vertexColors[0].a / 255.0f;
}

std::string DialogueFixture::Errors() const {
    std::string out;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) out += "\n  " + line.text;
    }
    return out;
}

}  // namespace dialogue_test
