#include "game/ui/ZUIWinSave.h"

#include <cstdio>
#include <exception>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/storage/Files.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/ZBlockPathCheck.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/ZMgrGame.h"
#include "game/ZWinByName.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWinMsgBox.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinSave, engine::ExecutionOrder::Windows);

namespace game {

namespace {

constexpr int AutoSlot = 0;

// What continuing hides, in this order; the ending, the map window, the sound settings and the
// message box stay.
constexpr const char* HiddenOnContinue[] = {
    "ZUIWinDialogueMain", "ZUIWinDialogueTips", "ZUIWinIdentification", "ZUIWinMagicBook", "ZUIWinRecord",
    "ZUIWinEndTalk",      "ZUIWinSave",         "ZUIWinMain",           "ZUIWinTarot",     "ZUIWinTitle",
    "ZUIWinMake",         "ZUIWinSettings",     "ZUIWinPhone",
};

moxly::ZMgrUI& Ui() { return moxly::ZMgrUI::Instance(); }

// The visitor on the map: the skeleton below "Spine" and its display.
struct MapCharacter {
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::SkeletonRenderTexture> display;
};

MapCharacter FindCharacter() {
    auto& game = ZMgrGame::Instance();
    if (!game.TransMap) throw engine::NullReferenceError("ZUIWinSave: ZMgrGame has no map root (TransMap)");
    auto spine = game.TransMap->Find("Spine");
    if (!spine) throw engine::NullReferenceError("ZUIWinSave: no \"Spine\" under " + game.TransMap->Path());
    MapCharacter c{spine->GetComponentInChildren<engine::SkeletonAnimation>(true),
                   spine->GetComponentInChildren<engine::SkeletonRenderTexture>(true)};
    if (!c.skeleton) throw engine::NullReferenceError("ZUIWinSave: no skeleton on or below " + spine->Path());
    if (!c.display) throw engine::NullReferenceError("ZUIWinSave: no skeleton display on or below " + spine->Path());
    return c;
}

bool MsgBoxShown() {
    auto box = Ui().WinFind<moxly::ZUIWinMsgBox>();
    return box && box->GetNode().ActiveSelf();
}

}  // namespace

void ZUIWinSave::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("SpSaveBG", SpSaveBG);
    v.Field("SpSaveMain", SpSaveMain);
    v.Field("TransAuto", TransAuto);
}

void ZUIWinSave::Init() {
    WireBackButton(FindChild<engine::Button>("BtnBack"));
    if (!TransAuto) throw engine::NullReferenceError(TypeName() + " has no save slot (TransAuto)");
    bg_ = FindChild(*TransAuto, "BG");
    image_ = FindChild<engine::Image>(*TransAuto, "Image");
    time_ = FindChild<engine::Text>(*TransAuto, "Time");
    num_ = FindChild<engine::Text>(*TransAuto, "Num");
    auto slot = TransAuto->GetComponentInChildren<engine::Button>(true);
    if (!slot) throw engine::NullReferenceError(TypeName() + ": no button on or below " + TransAuto->Path());
    WireButton<ZUIWinSave>(slot, [](ZUIWinSave& w) { engine::Spawn(&w, w.ContinueFromSlot()); }, NoSound);
}

std::string ZUIWinSave::SlotTime(const engine::LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d", t.Year % 100, t.Month, t.Day, t.Hour, t.Minute);
    return buf;
}

void ZUIWinSave::OnActivated() {
    bool hasFile = false;
    ZDataPersist record = ZMgrData::Instance().PersistLoad(AutoSlot, hasFile);
    bg_->SetActive(hasFile);
    image_->SetSprite(hasFile ? SpSaveMain : SpSaveBG);
    time_->GetNode().SetActive(hasFile);
    num_->GetNode().SetActive(hasFile);
    if (!hasFile) return;
    std::string when;
    try {
        when = SlotTime(engine::Files::LastWriteTime(ZMgrData::PathPersist(AutoSlot)));
    } catch (const std::exception& e) {
        // Gone since it was read: the slot shows no time rather than none of itself.
        engine::Log::Exception(e, "ZUIWinSave: the slot's time");
    }
    time_->SetText(when);
    num_->SetText("来访人次：" + std::to_string(record.CharaList.size()));
}

bool ZUIWinSave::CanContinue(const ZDataPersist& record, bool reportedAlready) {
    std::string problem = ZBlockPathCheck::Problem(record.BlockPath);
    if (problem.empty()) return true;
    engine::Log::Error("ZUIWinSave: the save cannot be continued: " + problem);
    // A slot that could not be read was reported by the load already.
    if (!reportedAlready) Ui().MsgShow("error:存档无法继续（" + problem + "）");
    return false;
}

engine::Task<void> ZUIWinSave::ContinueFromSlot() {
    engine::Ref<ZUIWinSave> self(this);
    if (!bg_->ActiveSelf()) co_return;
    auto& data = ZMgrData::Instance();
    bool hasFile = false;
    const bool boxBefore = MsgBoxShown();
    ZDataPersist record = data.PersistLoad(AutoSlot, hasFile);
    if (!hasFile) co_return;
    if (!CanContinue(record, !boxBefore && MsgBoxShown())) co_return;
    // Looked up before anything changes, so a scene without them stops here, the game intact.
    MapCharacter character = FindCharacter();

    // What the interrupted game left waiting must not reach the loaded one: a product
    // hand-over (the book would hand it over as it hides) and pending keyword links.
    data.Temp.ProductEnsure = 0;
    ZCtrlDialogueCode::Current().ResetLinks();
    for (const char* cls : HiddenOnContinue) {
        if (auto w = ZWinByName::Find(cls)) Ui().WinHide<moxly::ZUIWin>(w);
    }
    auto& game = ZMgrGame::Instance();
    game.MapChange("Black");
    // A fade of the character still running would bring it back.
    engine::Tweens::Kill(character.display.Get(), false);
    character.display->SetColor({1, 1, 1, 0});
    co_await engine::Delay(1);
    if (!self) co_return;
    if (character.skeleton) {
        character.skeleton->SetSkeletonDataAsset({});
        character.skeleton->Initialize(true);
    }
    data.Persist = std::move(record);
    moxly::ZMgrDialogue::Instance().BlockPathToOpen = data.Persist->BlockPath;
    ZWinByName::Show("ZUIWinDialogueMain");
}

}  // namespace game
