/*
 * Wires the title's buttons once in Init, resets the view on each activation, and starts a new
 * game by loading a fresh save record, handing a block path to the dialogue manager and showing
 * the next window by name. The skip is a coroutine that fades the cover in, races the game clock
 * behind it, fades the cover out and then ends the intro through HideFast. HideFast and PlaySound
 * are also registered by name, so both first consult shared state, the UI manager's block object
 * or the global time scale, and ignore calls that arrive during the skip.
 */
#include "game/ui/ZUIWinTitle.h"

#include <algorithm>
#include <memory>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/MethodList.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/storage/Prefs.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/ZBlockPathCheck.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/ZMgrGame.h"
#include "game/ZWinByName.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIWinSave.h"
#include "game/ui/ZUIWinSettings.h"
#include "moxly/ZHelper.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinTitle, engine::ExecutionOrder::Windows);

namespace game {

namespace {

// Slot -999 is never written, so loading it gives a fresh save record.
constexpr int NewGameSlot = -999;
constexpr const char* NewGameBlock = "Start/10001";
constexpr float HoverScale = 1.2f;
// Game time runs this much faster while the skip hurries the intro behind the cover.
constexpr float SkipTimeScale = 100;
// At 100 times speed, 0.1 real seconds advance game time by about 10 seconds, so the two constants
// together bound how long an intro the skip can run through.
constexpr double SkipRealSeconds = 0.1;

moxly::ZMgrUI& Ui() { return moxly::ZMgrUI::Instance(); }

// The skip's fast clock goes back to normal on every way out of it.
class TimeScaleScope {
public:
    explicit TimeScaleScope(float scale) { engine::Time::Current().SetTimeScale(scale); }
    // The scale becomes exactly 1, the value PlaySound tests for; whatever was set before the
    // scope is not remembered.
    ~TimeScaleScope() { engine::Time::Current().SetTimeScale(1); }
    // A copy would reset the clock when it died, while the original scope was still running.
    TimeScaleScope(const TimeScaleScope&) = delete;
    TimeScaleScope& operator=(const TimeScaleScope&) = delete;
};

}  // namespace

void ZUIWinTitle::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("TGDebug", TGDebug);
    v.Field("InputBlockPath", InputBlockPath);
}

void ZUIWinTitle::Methods(engine::MethodList& m) {
    // The strings are what a call by name is matched against, so a method renamed in C++ must keep
    // its string here.
    m.Method("PlaySound", &ZUIWinTitle::PlaySound);
    m.Method("HideFast", &ZUIWinTitle::HideFast);
}

void ZUIWinTitle::Init() {
    auto btns = FindChild("Btns");
    // Each live child under "Btns" needs a pointer-event trigger and at least two children, or
    // WireGrowth throws and Init stops here.
    for (const auto& child : btns->Children()) {
        if (child) WireGrowth(*child);
    }
    WireButton<ZUIWinTitle>(FindChild<engine::Button>("Btns/BtnSettings"),
                            [](ZUIWinTitle&) { Ui().WinShow<ZUIWinSettings>(); });
    WireButton(FindChild<engine::Button>("Btns/BtnEnter"), &ZUIWinTitle::Enter);
    WireButton<ZUIWinTitle>(FindChild<engine::Button>("Btns/BtnLoad"), [](ZUIWinTitle&) { Ui().WinShow<ZUIWinSave>(); });

    // Both handles point at "BtnFast": the node is switched on and off, the image carries the
    // alpha that the skip fades.
    btnFast_ = FindChild("BtnFast");
    imgFast_ = FindChild<engine::Image>("BtnFast");
    // The skip plays its own click sound, at its start.
    WireButton<ZUIWinTitle>(FindChild<engine::Button>("BtnFast"),
                            [](ZUIWinTitle& w) { engine::Spawn(&w, w.SkipIntro()); }, NoSound);
}

void ZUIWinTitle::WireGrowth(engine::Node& btn) {
    auto trigger = btn.GetComponent<engine::EventTrigger>();
    if (!trigger) throw engine::NullReferenceError(TypeName() + ": the title button " + btn.Path() + " has no pointer-event trigger");
    if (btn.ChildCount() < 2) throw engine::NullReferenceError(TypeName() + ": the title button " + btn.Path() + " has no hover mark (child 1)");
    // The handlers keep handles and test them on each call, because the button or its mark may be
    // gone by then.
    engine::Ref<engine::Node> node(&btn);
    engine::Ref<engine::Node> mark = btn.Child(1);
    engine::EventTrigger* key = trigger.Get();
    // The duration follows the distance left, so a full grow or shrink takes TweenDuration.
    auto grow = [node, mark, key](float to, bool entering) {
        if (!node) return;
        // The tween in progress is killed before the scale is read, so two tweens never pull at
        // one button and the new duration starts from where the button stands.
        engine::Tweens::Kill(key, false);
        float now = node->LocalScale().x;
        float distance = entering ? HoverScale - now : now - 1;
        // The factor 5 is 1 / (HoverScale - 1) and must change with it. Entering at scale 1 gives
        // 0.2 * 5 = 1 full TweenDuration, entering at 1.1 gives half. The max covers a scale
        // already beyond the goal, which would make the duration negative.
        float duration = std::max(0.0f, Ui().TweenDuration * distance * 5);
        engine::TweenLocalScale(*node, to, duration).SetTarget(key);
        if (mark) mark->SetActive(entering);
        if (entering) moxly::ZMgrAudio::Instance().SoundPlay(SoundSelect);
    };
    trigger->triggers.push_back(moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerEnter,
                                                           [grow](engine::PointerEventData&) { grow(HoverScale, true); }));
    trigger->triggers.push_back(moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerExit,
                                                           [grow](engine::PointerEventData&) { grow(1, false); }));
}

void ZUIWinTitle::OnActivated() {
    // HideFast switched the cover off at the end of the last intro, so a returning title needs it
    // back.
    if (btnFast_) btnFast_->SetActive(true);
    // The title shows no map.
    if (ZMgrGame::Ins) {
        if (auto map = ZMgrGame::Ins->MapNow()) map->Destroy();
    }
    // Only the nodes are switched off; Enter still reads the toggle and the text.
    if (TGDebug) TGDebug->GetNode().SetActive(false);
    if (InputBlockPath) InputBlockPath->GetNode().SetActive(false);
}

void ZUIWinTitle::Enter() {
    const bool debug = TGDebug && TGDebug->IsOn();
    const std::string typed = InputBlockPath ? InputBlockPath->GetText() : std::string();
    // The check runs before anything is changed, so a refused start leaves the save record, the
    // prefs and the title window as they were. A normal start does not look at the typed path.
    if (debug) {
        // A typed path the dialogue window cannot open would leave an empty window behind.
        if (std::string problem = ZBlockPathCheck::Problem(typed); !problem.empty()) {
            engine::Log::Error("ZUIWinTitle: the debug start does not begin: " + problem);
            return;
        }
    }
    auto& data = ZMgrData::Instance();
    bool hasFile = false;
    // This replaces the current record as a whole; hasFile is only there to satisfy the call.
    data.Persist = data.PersistLoad(NewGameSlot, hasFile);
    engine::Prefs::SetInt("IsDebug", debug ? 1 : 0);
    engine::Prefs::SetString("BlockPath", typed);
    // Links left pending by a visit of another game would keep the first talk from advancing.
    ZCtrlDialogueCode::Current().ResetLinks();
    Ui().WinHide<ZUIWinTitle>(engine::Ref<ZUIWinTitle>(this));
    auto& dialogue = moxly::ZMgrDialogue::Instance();
    if (debug) {
        // The path is set before the window is shown, so it is in place whenever the window reads
        // it.
        dialogue.BlockPathToOpen = typed;
        ZWinByName::Show("ZUIWinDialogueMain");
    } else {
        dialogue.BlockPathToOpen = NewGameBlock;
        ZWinByName::Show("ZUIWinPhone");
    }
}

engine::Task<void> ZUIWinTitle::SkipIntro() {
    // The window or its image may be destroyed during any wait, so the handles are tested again
    // after the waits before members are used.
    engine::Ref<ZUIWinTitle> self(this);
    engine::Ref<engine::Image> img = imgFast_;
    if (!img) co_return;
    moxly::ZMgrAudio::Instance().SoundPlay(SoundClick);
    // While this block is held, a HideFast call from the intro clip returns early, which leaves
    // the cover and the music to the end of the skip.
    moxly::ZBlockGuard block;
    const float d = Ui().TweenDuration;
    co_await engine::TweenAlpha(*img, 1, d);
    if (!self || !img) co_return;
    {
        // Everything on game time, the intro included, runs to its end behind the cover.
        TimeScaleScope fast(SkipTimeScale);
        // The wait must use the real clock: on game time it would be over in about a thousandth of
        // a second.
        co_await engine::Delay(SkipRealSeconds, engine::Clock::Real);
    }
    co_await engine::NextFrame();
    if (!self || !img) co_return;
    co_await engine::TweenAlpha(*img, 0, d);
    if (!self) co_return;
    // The block has to go first. With it still up, HideFast would return at once, leaving the
    // transparent cover active and the music unstarted.
    block.Close();
    HideFast();
}

void ZUIWinTitle::HideFast() {
    auto& ui = Ui();
    if (ui.BlockObj && ui.BlockObj->ActiveSelf()) return;
    if (btnFast_) btnFast_->SetActive(false);
    moxly::ZMgrAudio::Instance().BGMPlay("BGM");
}

void ZUIWinTitle::PlaySound(const std::string& sname) {
    // At the skip's speed the intro's sounds would all fall within a tenth of a second, so they
    // are dropped.
    if (engine::Time::Scale() != 1) return;
    moxly::ZMgrAudio::Instance().SoundPlay(sname);
}

}  // namespace game
