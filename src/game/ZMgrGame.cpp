/*
 * Runs the scene-level side of the game: it opens the first window on an event, forwards clicks on
 * the talk button to the bus, swaps map objects under "Static" and applies the volumes. The
 * longest path starts in CodeFix, whose second call spawns a coroutine chain: ScreenDistortion
 * shows a frozen, glitching copy of the screen, then FinishCodeFix fades the map out and opens the
 * dialogue window. A block guard travels along that chain until the fade begins. The coroutines
 * test a reference to the manager after their waits, since it can be destroyed while they are
 * suspended.
 */
#include "game/ZMgrGame.h"

#include <exception>
#include <utility>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Screen.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ZHelper.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZMgrGame, engine::ExecutionOrder::Default);

namespace game {

namespace {

constexpr const char* GlitchParam = "_UseGlitch";
// The block the big-portrait dialogue opens at once the code is fixed.
constexpr const char* CodeFixedBlock = "Start/10002";
// The captured screen is shown this many units high.
constexpr float RenderHeight = 1080;

}  // namespace

void ZMgrGame::Fields(engine::FieldVisitor& v) {
    v.Field("WinFirst", WinFirst);
    v.Field("TransMap", TransMap);
    v.Field("RImgRender", RImgRender);
    v.Field("Dialogues", Dialogues);
    v.Field("DInters", DInters);
    v.Field("Spines", Spines);
}

void ZMgrGame::AwakeForGame() {
    // The handler holds a checked reference instead of a bare pointer, so an event that arrives
    // after the manager is gone does nothing.
    engine::Ref<ZMgrGame> self(this);
    moxly::ZMgrEvent::Instance().Regist<ZEStruct::FirstEnter>(moxly::ZEventHandler::From([self] {
        if (!self) return;
        // Tested when the event arrives, not on awake, so a missing first window does not stop the
        // talk button below from being wired.
        if (!self->WinFirst) throw engine::NullReferenceError("ZMgrGame has no first window (WinFirst)");
        moxly::ZMgrUI::Instance().WinShow<moxly::ZUIWin>(self->WinFirst);
    }));

    if (!TransMap) throw engine::NullReferenceError("ZMgrGame has no map root (TransMap)");
    auto btn = TransMap->Find("BtnTalkNext");
    if (!btn) throw engine::NullReferenceError("ZMgrGame: no \"BtnTalkNext\" under " + TransMap->Path());
    auto trigger = btn->GetComponent<engine::EventTrigger>();
    if (!trigger) throw engine::NullReferenceError("ZMgrGame: \"BtnTalkNext\" has no pointer-event trigger");
    trigger->triggers.push_back(moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerClick, [](engine::PointerEventData&) {
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::TalkNext{});
    }));
}

void ZMgrGame::OnStarted() { SettingsApply(); }

void ZMgrGame::SettingsApply() {
    // The volumes follow the settings even when the file cannot be written.
    try {
        ZMgrData::Instance().SettingsSave();
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "writing the settings file");
    }
    auto& audio = moxly::ZMgrAudio::Instance();
    const auto& settings = ZMgrData::Settings;
    // Each channel is scaled by the total: with both at the default 0.8, the music plays at about
    // 0.64. A total of 0 silences both channels.
    audio.SetVolumeBGM(settings.VolBGM * settings.VolTotal);
    audio.SetVolumeSound(settings.VolSFX * settings.VolTotal);
}

engine::Ref<engine::Node> ZMgrGame::MapStatic() const {
    if (!TransMap) throw engine::NullReferenceError("ZMgrGame has no map root (TransMap)");
    auto parent = TransMap->Find("Static");
    if (!parent) throw engine::NullReferenceError("ZMgrGame: no \"Static\" under " + TransMap->Path());
    return parent;
}

// Returns the first child not waiting for destruction. Right after a change from map A to map B, A
// is still listed first but is skipped, so B is returned.
engine::Ref<engine::Node> ZMgrGame::MapNow() const {
    auto parent = MapStatic();
    // A map swapped out earlier in this frame still sits here until the frame ends.
    for (const auto& child : parent->Children()) {
        if (child && !child->IsDestroyPending()) return child;
    }
    return {};
}

void ZMgrGame::MapChange(const std::string& name) {
    auto parent = MapStatic();
    // Asking for the map already shown keeps that object and its state. A map of the same name
    // that is already being destroyed does not count, so a new one is made.
    if (auto now = MapNow(); now && now->Name() == name) return;
    auto children = parent->Children();
    for (auto& child : children) {
        if (child) child->Destroy();
    }
    auto map = engine::Resources::Load<engine::ObjectTemplate>("Maps/" + name);
    auto clone = engine::SceneFile::Instantiate(*map, parent.Get());
    // The clone must carry the plain name, because the test at the top of this method compares
    // against it on the next call.
    clone->SetName(name);
}

void ZMgrGame::CodeFix(engine::Node& obj) {
    moxly::ZMgrAudio::Instance().SoundPlay("typing");
    obj.SetActive(false);
    codeFixCount += 1;
    // Tests for exactly 2: the first call returns here, the second starts the sequence, and a
    // third or later call only plays the sound and hides its object.
    if (codeFixCount != 2) return;
    // Created before the coroutine is spawned and shared with it, so the guard exists from the
    // second fix until FinishCodeFix closes it.
    auto block = std::make_shared<moxly::ZBlockGuard>();
    engine::Spawn(this, CodeFixSequence(std::move(block)));
}

engine::Task<void> ZMgrGame::CodeFixSequence(std::shared_ptr<moxly::ZBlockGuard> block) {
    engine::Ref<ZMgrGame> self(this);
    co_await ScreenDistortion();
    // The next step uses members of the manager, so it must not run if the manager went away
    // during the distortion.
    if (!self) co_return;
    co_await FinishCodeFix(std::move(block));
}

void ZMgrGame::SetGlitch(float on) {
    if (!RImgRender) throw engine::NullReferenceError("ZMgrGame has no glitch image (RImgRender)");
    RImgRender->SetMaterialFloat(GlitchParam, on);
}

engine::Task<void> ZMgrGame::ScreenDistortion() {
    engine::Ref<ZMgrGame> self(this);
    if (!RImgRender) throw engine::NullReferenceError("ZMgrGame has no glitch image (RImgRender)");
    auto cam = engine::Camera::Main();
    if (!cam) throw engine::NullReferenceError("ZMgrGame: no main camera to capture the screen with");
    // A local reference, so the image can be tested after each wait without going through the
    // manager.
    engine::Ref<engine::RawImage> img = RImgRender;
    // The capture is freed however the sequence ends.
    struct Capture {
        engine::Ref<engine::RenderTexture> texture;
        ~Capture() {
            if (texture) texture->Release();
        }
    } capture{engine::MakeRef<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height(), 0)};
    auto& texture = *capture.texture;

    // A frozen copy of the screen, 1080 units high.
    cam->targetTexture = capture.texture;
    // The camera draws into the texture just for this one render; clearing targetTexture below
    // sends its later frames to the screen again.
    cam->Render();
    img->SetTexture(capture.texture);
    float w = static_cast<float>(texture.Width());
    float h = static_cast<float>(texture.Height());
    // The width keeps the capture's proportions: 2560 by 1440 gives 1080 / 1440 * 2560 = 1920
    // units wide.
    img->GetNode().SetSizeDelta({RenderHeight / h * w, RenderHeight});
    cam->targetTexture = nullptr;

    // Switched off before the image appears, so the frozen copy is first seen undistorted.
    SetGlitch(0);
    img->GetNode().SetActive(true);
    // Each pulse is 1000 ms of still picture and 500 ms of glitch, so the two take about 3 seconds
    // together.
    for (int pulse = 0; pulse < 2; ++pulse) {
        co_await engine::DelayMs(1000);
        if (!self || !img) co_return;
        moxly::ZMgrAudio::Instance().SoundPlay("interferer");
        SetGlitch(1);
        co_await engine::DelayMs(500);
        if (!self || !img) co_return;
        SetGlitch(0);
    }
    img->GetNode().SetActive(false);
    capture.texture->Release();
    img->SetTexture({});
}

engine::Task<void> ZMgrGame::FinishCodeFix(std::shared_ptr<moxly::ZBlockGuard> block) {
    engine::Ref<ZMgrGame> self(this);
    // Closed before the fade, so the guard does not cover the tweens or the dialogue that follows.
    block->Close();
    moxly::ZMgrAudio::Instance().SoundPlay("fast");
    auto map = MapNow();
    if (!map) throw engine::NullReferenceError("ZMgrGame: no map under \"Static\" to fade out");
    auto renderer = map->GetComponent<engine::SpriteRenderer>();
    if (!renderer) throw engine::NullReferenceError("ZMgrGame: the map " + map->Name() + " has no sprite renderer");
    float duration = 2 * moxly::ZMgrUI::Instance().TweenDuration;
    // Not awaited: the fade to alpha 0 runs alongside the scaling to 3. Both get the same
    // duration, so waiting for the scale alone covers both.
    engine::Tweens::To(
        renderer, [renderer] { return renderer->GetAlpha(); }, [renderer](float a) { renderer->SetAlpha(a); }, 0.0f,
        duration);
    auto scale = engine::TweenLocalScale(*map, 3.0f, duration);
    co_await scale;
    if (!self) co_return;
    // Set before the window is shown, so that the path is already in place when the dialogue
    // window opens.
    moxly::ZMgrDialogue::Instance().BlockPathToOpen = CodeFixedBlock;
    ZWinByName::Show("ZUIWinDialogueMain");
}

}  // namespace game
