#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/media/CameraBrain.h"
#include "engine/media/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrRes.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/data/IZCtrlDialougeCode.h"
#include "moxly/ui/ZUIWinDialogue.h"
#include "moxly/ui/ZUIWinMsgBox.h"
#include "support/LogCapture.h"

namespace dialogue_test {

// A dialogue window whose line box is a fixed child built by the fixture.
class TestDialogueWin : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Node> Box;
    int setLineCalls = 0;
    int lineOverCalls = 0;
    int overCalls = 0;
    bool fast = false;
    bool advanceKey = false;
    std::optional<bool> nextAvailable;

    void Init() override {
        ZUIWinDialogue::Init();
        DFast = [this] { return fast; };
        DNextJustPressed = [this] { return advanceKey; };
        DNextAvailable = [this] { return nextAvailable.value_or(true); };
        OnLineOver = [this] { ++lineOverCalls; };
    }

    void SetBackgrounds(engine::Ref<engine::RawImage> oldImg, engine::Ref<engine::RawImage> newImg) {
        RImgBGOld = std::move(oldImg);
        RImgBGNew = std::move(newImg);
    }

    using ZUIWinDialogue::Next;
    using ZUIWinDialogue::TxtContentNow;

protected:
    void OnDialogueSetLine() override { ++setLineCalls; }
    engine::Ref<engine::Node> NextLineTransform() override { return Box; }
    void OnDialogueOver() override {
        ++overCalls;
        ZUIWinDialogue::OnDialogueOver();
    }
};

// The game's side of the seam: records every command it is handed. A command whose first
// parameter is "wait" holds the line when marked, "hold" until a tween of its own ends and
// "park" until released, like the game's waiting commands do.
class TestCtrl : public engine::Component, public moxly::IZCtrlDialougeCode {
public:
    struct Call {
        std::vector<std::string> params;
        int contentIndex;
        bool wait;
    };
    std::vector<Call> calls;

    void ExecuteCodeSingle(moxly::ZUIWinDialogue& win, moxly::ZConfigDialogueCode& code) override {
        calls.push_back({code.Params, win.DData->DContentIndex, code.IsWait});
        if (code.Params.empty()) return;
        if (code.Params[0] == "wait") win.ExecuteCodesTryWait(code);
        // Like the game's tweens that wait: one second of game time.
        if (code.Params[0] == "hold") {
            win.HoldLine(code, engine::Tweens::DelayedCall(1.0f, {}, engine::Clock::Game), moxly::ZUIWinDialogue::Hold::Always,
                         [this] { ++holdEnds; });
        }
        // Like "pensure": held until the game releases it.
        if (code.Params[0] == "park") win.HoldLine(code);
    }
    int holdEnds = 0;
    // The first parameters of the calls, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.params.empty() ? "" : c.params[0]);
        return out;
    }
};

// The bare waiting command the game releases a hold with.
inline moxly::ZConfigDialogueCode WaitCode() {
    moxly::ZConfigDialogueCode code;
    code.IsWait = true;
    return code;
}

class DialogueFixture : public ::testing::Test {
protected:
    static constexpr double Frame60 = 1.0 / 60.0;

    DialogueFixture();
    ~DialogueFixture() override;

    // Shows the window at the block path and runs frames until its first line is shown.
    void Open(const std::string& blockPath);
    void Frames(int n, double dt = Frame60);
    // Runs frames until pred holds; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, double dt = Frame60);
    // Finishes the line if needed and advances to the next one.
    void Advance();
    // Hides the window and runs frames until it is gone.
    void Close();
    // Shows the window at a block path that makes it close by itself, and runs frames until
    // it has; the log and the close count start from zero.
    void ShowUntilClosed(const std::string& blockPath);

    std::string Shown() { return win->TxtContentNow ? win->TxtContentNow->GetText() : std::string(); }
    int RevealIndex() const { return win->DData ? win->DData->DContentIndex : -1; }
    bool WindowShown() const { return win->GetNode().ActiveSelf(); }
    float CharAlpha(int i);
    // The error lines logged so far, for failure messages.
    std::string Errors() const;

    testing_support::LogCapture log;
    engine::Scene scene;
    engine::Ref<moxly::ZMgrUI> ui;
    engine::Ref<moxly::ZMgrRes> res;
    engine::Ref<moxly::ZMgrAudio> audio;
    engine::Ref<moxly::ZMgrDialogue> dialogue;
    engine::Ref<TestCtrl> ctrl;
    engine::Ref<TestDialogueWin> win;
    engine::Ref<moxly::ZUIWinMsgBox> msgBox;
    engine::Ref<engine::Node> arrow;
    engine::Ref<engine::Text> speaker;
    engine::Ref<engine::RawImage> bgOld;
    engine::Ref<engine::RawImage> bgNew;
};

}  // namespace dialogue_test
