// The framework's own dialogue commands: "sound", "bgm", "bg", "delay", "js", "j" and "cam".
// Every other name goes to the game's handler.
#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace moxly {

namespace {

engine::JsEngine& Script() {
    auto& mgr = ZMgrDialogue::Instance();
    if (!mgr.JSEngine) throw engine::NullReferenceError("the dialogue manager has no script interpreter");
    return *mgr.JSEngine;
}

}  // namespace

// Takes its own copy, since the command may be moved into the queue or get its wait mark set by
// HoldLine. Exceptions end here: a failing command is logged and the ones after it still run.
void ZUIWinDialogue::ExecuteCodeSingle(ZConfigDialogueCode tmpCode) {
    try {
        if (!DData) throw engine::NullReferenceError("the dialogue window has no dialogue state");
        // While the line is held, commands are only queued, in order; ExecuteCodesTryContinue runs
        // them after the release.
        if (DData->DCodeWaiting) {
            DData->DCodesLater.push_back(std::move(tmpCode));
            return;
        }
        RunCode(tmpCode);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "dialogue command \"" + tmpCode.Name + "\" in " + Where());
    }
}

void ZUIWinDialogue::RunCode(ZConfigDialogueCode& tmpCode) {
    const auto& name = tmpCode.Name;
    // Parameters are read with at(), so a missing one throws and is logged by ExecuteCodeSingle.
    const auto& p = tmpCode.Params;
    if (name == "sound") {
        const auto& what = p.at(0);
        if (what == "play") {
            ZMgrAudio::Instance().SoundPlay(p.at(1), nullptr, false, 1, 1, 0);
        } else if (what == "stop") {
            ZMgrAudio::Instance().SoundStop(p.at(1));
        }
    } else if (name == "bgm") {
        ZMgrAudio::Instance().BGMPlay(p.at(0));
    } else if (name == "bg") {
        CodeBg(tmpCode);
    } else if (name == "delay") {
        CodeDelay(tmpCode);
    } else if (name == "js") {
        Script().Execute(p.at(0));
    } else if (name == "j") {
        CodeJump(tmpCode);
    } else if (name == "cam") {
        CodeCam(tmpCode);
    } else {
        auto* ctrl = ZMgrDialogue::Instance().CtrlDialogueCode();
        if (ctrl == nullptr) throw engine::NullReferenceError("no game command handler is registered");
        ctrl->ExecuteCodeSingle(*this, tmpCode);
    }
}

// Cross-fades two images: the old one takes over what the new one showed and fades out, while the
// new one gets the picture and fades in from transparent.
void ZUIWinDialogue::CodeBg(ZConfigDialogueCode& tmpCode) {
    const auto& picture = tmpCode.Params.at(0);
    if (!RImgBGOld || !RImgBGNew) throw engine::NullReferenceError("the window has no background images");
    // The common duration, not tweenDuration(): the fast key does not shorten this fade.
    float duration = ZMgrUI::Instance().TweenDuration;
    auto texture = engine::Resources::Load<engine::Texture2D>("Imgs/BG/" + picture);
    // The old image has to copy colour and texture before the new one is overwritten.
    RImgBGOld->SetColor(RImgBGNew->GetColor());
    RImgBGOld->SetTexture(RImgBGNew->GetTexture());
    RImgBGNew->SetTexture(texture);
    RImgBGNew->SetColor({0, 0, 0, 0});
    // Only the fade-in below can hold the line; this one is stored so that finishing the line
    // completes both.
    State().DTweens.push_back(engine::TweenAlpha(*RImgBGOld, 0.0f, duration));
    HoldLine(tmpCode, engine::TweenColor(*RImgBGNew, engine::Color::White(), duration), Hold::IfMarked);
}

void ZUIWinDialogue::CodeDelay(ZConfigDialogueCode& tmpCode) {
    // Read before holding the line: a bad number must not leave it held.
    const auto& text = tmpCode.Params.at(0);
    // Negative numbers become 0, so "-2" waits no time. With 0.0 as the first argument, a NaN
    // would give 0 as well.
    double seconds = std::max(0.0, ZDialogueSyntax::ParseNumber(text));
    // Beyond a float the timer cannot be made, and the line would stay held.
    if (seconds > std::numeric_limits<float>::max()) throw std::out_of_range("delay \"" + text + "\" is too long");
    // Runs on the real clock, whereas the typing adds up engine::Time::Delta().
    HoldLine(tmpCode, engine::Tweens::DelayedCall(static_cast<float>(seconds), {}, engine::Clock::Real));
}

// Only notes the target; ChooseNextLine follows it at the next advance. An optional second
// parameter is a script condition. If it is false nothing is noted, so a later jump can still
// count: "5" with a false condition, then "8", leads to 8.
void ZUIWinDialogue::CodeJump(const ZConfigDialogueCode& tmpCode) {
    // The first jump of a line counts.
    if (DData->DNextInfo) return;
    const auto& target = tmpCode.Params.at(0);
    if (tmpCode.Params.size() >= 2 && !Script().EvaluateBoolean(tmpCode.Params[1])) return;
    DData->DNextInfo = target;
}

void ZUIWinDialogue::CodeCam(ZConfigDialogueCode& tmpCode) {
    if (tmpCode.Params.at(0) != "change") return;
    const auto& point = tmpCode.Params.at(1);
    auto& mgr = ZMgrDialogue::Instance();
    // Everything the change needs is checked before the line is held.
    engine::Ref<engine::CameraBrain> brain = mgr.CamBrain;
    if (!brain) throw engine::NullReferenceError("cam: the dialogue manager has no camera brain (CamBrain)");
    engine::Ref<engine::VirtualCamera> target;
    if (point == "follow") {
        target = mgr.CamFollow;
        if (!target) throw engine::NullReferenceError("cam: the dialogue manager has no follow camera (CamFollow)");
    } else {
        engine::Ref<engine::Node> root = mgr.TransCamPoint;
        if (!root) throw engine::NullReferenceError("cam: the dialogue manager has no camera points (TransCamPoint)");
        engine::Ref<engine::Node> chosen;
        for (const auto& child : root->Children()) {
            // There is no break, so among children of the same name the last one becomes the
            // target.
            if (child && child->Name() == point) chosen = child;
        }
        if (!chosen) throw engine::NullReferenceError("cam: no camera point named \"" + point + "\"");
        target = chosen->GetComponent<engine::VirtualCamera>();
        if (!target) throw engine::NullReferenceError("cam: the camera point \"" + point + "\" has no virtual camera");
        auto children = root->Children();
        for (const auto& child : children) {
            if (child) child->SetActive(child->Name() == point);
        }
    }

    auto active = brain->ActiveVirtualCamera();
    // Read before ManualUpdate, which may already move the brain on to the new camera. Without an
    // active camera, (0, 0, -1) serves as the old position.
    engine::Vec3 oldPosition = active ? active->Position() : engine::Vec3{0, 0, -1};
    brain->ManualUpdate();
    engine::Vec3 gap = oldPosition - target->Position();
    // Compares the squared distance, so the limit is 0.1 units. A gap of (0.06, 0.06, 0) gives
    // 0.0072 and the blend is dropped; (0.2, 0, 0) gives 0.04 and it stays.
    if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < 0.01f) {
        brain->ClearActiveBlend();
        brain->ManualUpdate();
    }
    auto blend = brain->ActiveBlend();
    // Without a blend the timer gets length 0, but the hold is still released through its
    // completion.
    float duration = blend ? blend->Duration : 0.0f;
    auto timer = engine::Tweens::DelayedCall(duration, {}, engine::Clock::Real);
    // LineUnfinished and FinishDialogue look at the blend only while this flag is set.
    timer.OnStart(ForThisShowing([this] { isCamMoving = true; }));
    HoldLine(tmpCode, timer, Hold::Always, [this, brain] {
        isCamMoving = false;
        if (brain) {
            brain->ClearActiveBlend();
            brain->ManualUpdate();
        }
    });
}

}  // namespace moxly
