/*
 * Builds a complete game skeleton with a dialogue window in it and drives it frame by frame for
 * the dialogue tests. The constructor wires window, managers and command recorder together; the
 * helpers then start an action and step the scene until its visible effect appears, because
 * opening, advancing and closing take several frames.
 */
#include "DialogueFixture.h"

#include <filesystem>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/ui/ZUIBuild.h"

ENGINE_REGISTER_COMPONENT(dialogue_test::TestDialogueWin, engine::ExecutionOrder::Windows);
ENGINE_REGISTER_COMPONENT(dialogue_test::TestCtrl, engine::ExecutionOrder::Default);

namespace dialogue_test {

DialogueFixture::DialogueFixture() {
    // Set before the skeleton is built, so that whatever loads during the build looks in the test
    // data.
    engine::Resources::SetRoot(std::filesystem::path(FS_TEST_DATA) / "dialogue" / "Resources");
    auto skeleton = moxly::ZSkeletonScene::Build(scene, [&](engine::Node& canvas) {
        win = moxly::ZUIBuild::AddWindow<TestDialogueWin>("Win", &canvas);
        win->Box = moxly::ZUIBuild::AddLineBox("Box", &win->GetNode());
        bgOld = engine::Node::Create("BGOld", &win->GetNode())->AddComponent<engine::RawImage>();
        bgNew = engine::Node::Create("BGNew", &win->GetNode())->AddComponent<engine::RawImage>();
        win->SetBackgrounds(bgOld, bgNew);
    });
    ui = skeleton.UI;
    res = skeleton.Res;
    audio = skeleton.Audio;
    dialogue = skeleton.Dialogue;
    msgBox = skeleton.MsgBox;
    ctrl = skeleton.Managers->AddComponent<TestCtrl>();
    dialogue->SetCtrlDialogueCode(ctrl);
    // The paths must match the child names that AddLineBox creates.
    arrow = win->Box->Find("Text/ArrowNext");
    speaker = win->Box->Find("Text/Speaker/Label")->GetComponent<engine::Text>();
}

DialogueFixture::~DialogueFixture() = default;

void DialogueFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

// The condition is asked before each frame and once more after the last, so one that already holds
// costs no frame and one met by the final frame still counts.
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
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return !ui->IsBlocked() && win->DData && win->DData->DIndex >= 0; })) << "did not open";
}

void DialogueFixture::Advance() {
    // Waits for the arrow, or for the window to be gone, before asking for the next line.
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
    // Waiting for the close count first matters: until the window has appeared, the hidden state
    // awaited next could already hold.
    RunUntil([&] { return win->overCalls > 0; });
    RunUntil([&] { return !WindowShown() && !ui->IsBlocked(); });
}

float DialogueFixture::CharAlpha(int i) {
    const auto& info = win->TxtContentNow->GetTextInfo();
    // The first vertex stands for the whole character. Its alpha of 0 to 255 becomes 0 to 1, and
    // an index outside the text, negative ones included, makes at throw.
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
