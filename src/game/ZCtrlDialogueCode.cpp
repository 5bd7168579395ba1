/*
 * Runs the game's dialogue commands by matching a command's parameters against a table and calling
 * the member function of the first row that fits. The commands act on shared singletons: the save
 * record, the per-visit record, the map, the windows and the event dispatcher. A command that
 * decides where the talk goes next writes DNextInfo in the window's dialogue state, and one that
 * opens a dialogue or ending window sets BlockPathToOpen before showing it. Tweens are kept in
 * that dialogue state until they complete. OnStarted has to run before Current can find the
 * handler or scripts can call "flagset".
 */
#include "game/ZCtrlDialogueCode.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "game/ZMgrGame.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZCtrlDialogueCode, engine::ExecutionOrder::Default);

namespace game {

namespace {

// Upper limit of the clamp in Hp; the lower limit is 0.
constexpr int HPMax = 6;
constexpr const char* BlockHPOut = "End/10011";
// The ending number of running out of hearts, after the right (1) and the wrong (2) accusation.
constexpr std::int32_t EndIndexHPOut = 3;
constexpr const char* BlockNoVisitor = "End/10008";
constexpr const char* VisitorBlockSuffix = "/10010";
constexpr const char* TipMake = "Start/11004";
constexpr const char* TipKeyword1 = "Start/11005";
constexpr const char* TipKeyword2 = "Start/11006";
constexpr const char* TipInterlude = "Start/11007";

ZMgrData& Data() { return ZMgrData::Instance(); }
moxly::ZMgrEvent& Events() { return moxly::ZMgrEvent::Instance(); }
moxly::ZMgrDialogue& Dialogue() { return moxly::ZMgrDialogue::Instance(); }
float TweenDuration() { return moxly::ZMgrUI::Instance().TweenDuration; }

// Throws naming the record before a new game or a load has made one.
ZDataPersist& Persist() { return *Data().Persist; }

ZDataTemp& Temp() { return Data().Temp; }

// Hands out a shared copy, so the state lasts as long as the caller holds it, even if the window
// drops its own pointer meanwhile.
std::shared_ptr<moxly::ZDataDialogue> StateOf(moxly::ZUIWinDialogue& win) {
    if (!win.DData) throw engine::NullReferenceError("the dialogue window has no dialogue state");
    return win.DData;
}

// A missing position throws std::out_of_range from at(). Hp and Link parse first, so such a
// command fails before it has changed anything.
std::int32_t Int(const std::vector<std::string>& p, std::size_t i) { return moxly::ZDialogueSyntax::ParseInt32(p.at(i)); }

bool HasFlag(const char* flag) { return Persist().Flags.Contains(flag); }

// The visitor's skeleton: on the map root's child "Spine" or below it.
engine::SkeletonAnimation& Skeleton() {
    // Looked up on each call and not kept, so a replaced map root or spine object is picked up;
    // each missing step has its own message.
    auto& game = ZMgrGame::Instance();
    if (!game.TransMap) throw engine::NullReferenceError("spine: ZMgrGame has no map root (TransMap)");
    auto spine = game.TransMap->Find("Spine");
    if (!spine) throw engine::NullReferenceError("spine: no \"Spine\" under " + game.TransMap->Path());
    auto skeleton = spine->GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!skeleton) throw engine::NullReferenceError("spine: no skeleton on or below " + spine->Path());
    return *skeleton;
}

// The display must sit on the same node as the skeleton; children are not searched.
engine::SkeletonRenderTexture& Display(engine::SkeletonAnimation& skeleton) {
    auto display = skeleton.GetComponent<engine::SkeletonRenderTexture>();
    if (!display) throw engine::NullReferenceError("spine: the skeleton on " + skeleton.GetNode().Path() + " has no display");
    return *display;
}

// Only the target tint is passed and the current one comes from the getter, so a caller that needs
// a given starting tint sets it on the display first, as SpineShow does.
engine::Tween TweenTint(engine::SkeletonRenderTexture& display, engine::Color to) {
    engine::Ref<engine::SkeletonRenderTexture> d(&display);
    return engine::Tweens::To(
        d, [d] { return d->GetColor(); }, [d](engine::Color c) { d->SetColor(c); }, to, TweenDuration());
}

// Depth-first, the node itself excluded.
engine::Ref<engine::Node> FindDescendant(const engine::Node& root, std::string_view name) {
    for (const auto& child : root.Children()) {
        if (!child) continue;
        // A child is tested before its own subtree and before its later siblings, so with
        // duplicate names the first one met wins.
        if (child->Name() == name) return child;
        if (auto found = FindDescendant(*child, name)) return found;
    }
    return {};
}

}  // namespace

const std::vector<ZCtrlDialogueCode::Row>& ZCtrlDialogueCode::Table() {
    using C = ZCtrlDialogueCode;
    // Order counts, as the first matching row wins: the "inter" row must stand above the "*" row,
    // which would otherwise take "inter" as a block path. The keys are views of string literals,
    // which last as long as the program.
    static const std::vector<Row> table{
        {{"win", "show", "Main"}, &C::WinShowMain},
        {{"win", "show", "DMain", "inter"}, &C::WinInterlude},
        {{"win", "show", "DMain", "*"}, &C::WinShowDMain},
        {{"win", "show", "Title"}, &C::WinShowTitle},
        {{"win", "show", "Identification"}, &C::WinShowIdentification},
        {{"win", "show", "Ending"}, &C::WinShowEnding},
        {{"win", "hide", "Ending"}, &C::WinHideEnding},
        {{"win", "hide", "EndTalk"}, &C::WinHideEndTalk},
        {{"map", "change"}, &C::MapChange},
        {{"obj", "show"}, &C::ObjShow},
        {{"spine", "show"}, &C::SpineShow},
        {{"spine", "hide"}, &C::SpineHide},
        {{"spine", "emotion"}, &C::SpineEmotion},
        {{"hp", "change"}, &C::Hp},
        {{"chara"}, &C::Chara},
        {{"clue"}, &C::Clue},
        {{"keyword"}, &C::Keyword},
        {{"product"}, &C::Product},
        {{"link"}, &C::Link},
        {{"linkhide"}, &C::LinkHide},
        {{"linkshow"}, &C::LinkShow},
        {{"pensure"}, &C::ProductEnsure},
        {{"phone"}, &C::Phone},
        {{"shake"}, &C::Shake},
        {{"tips", "show"}, &C::TipsShow},
        {{"tips", "hide"}, &C::TipsHide},
        {{"dmain", "continue"}, &C::DMainContinue},
        {{"random"}, &C::RandomVisitor},
        {{"endcg"}, &C::EndCG},
    };
    return table;
}

// The parameters "hp", "change", "-2" fail the rows above on position 0, then match the hp row,
// and Hp reads its amount from position 2. "win", "show" alone throws std::out_of_range, because
// the first row goes on to read position 2. Parameters that match no row do nothing and raise no
// error.
void ZCtrlDialogueCode::ExecuteCodeSingle(moxly::ZUIWinDialogue& winDialogue, moxly::ZConfigDialogueCode& tmpCode) {
    const auto& p = tmpCode.Params;
    for (const auto& row : Table()) {
        // Positions are read in order and only as far as the row matches: a position that a
        // test reads must be there.
        bool match = true;
        for (std::size_t i = 0; i < row.keys.size() && match; ++i) {
            const auto& value = p.at(i);
            match = row.keys[i] == "*" || value == row.keys[i];
        }
        if (match) {
            (this->*row.run)(winDialogue, tmpCode);
            return;
        }
    }
}

void ZCtrlDialogueCode::OnStarted() {
    auto& mgr = Dialogue();
    mgr.SetCtrlDialogueCode(engine::Ref<ZCtrlDialogueCode>(this));
    if (!mgr.JSEngine) throw engine::NullReferenceError("the dialogue manager has no script interpreter");
    engine::Ref<ZCtrlDialogueCode> self(this);
    mgr.JSEngine->RegisterFunction("flagset", [self](const std::string& name) {
        // The interpreter keeps this function and may call it after the component is gone, so the
        // Ref is tested on every call.
        if (!self) throw engine::NullReferenceError("the game's command handler is gone");
        self->AddStoryFlag(name);
    });
}

// A registered handler of another type counts as none: the cast gives null and the same error is
// thrown.
ZCtrlDialogueCode& ZCtrlDialogueCode::Current() {
    auto owner = Dialogue().CtrlDialogueCodeObject();
    auto* ctrl = dynamic_cast<ZCtrlDialogueCode*>(owner.Get());
    if (!owner || ctrl == nullptr) throw engine::NullReferenceError("no ZCtrlDialogueCode is registered");
    return *ctrl;
}

void ZCtrlDialogueCode::AddStoryFlag(const std::string& name) {
    Persist().Flags.Add(name);
}

void ZCtrlDialogueCode::ResetLinks() {
    LinkDict.clear();
    // The parked links go too, or a later "linkshow" would bring back links of the talk that was
    // left.
    LinkDictPre.clear();
    TxtLastLink = nullptr;
}

void ZCtrlDialogueCode::KeepTween(Win& win, engine::Tween tween, std::function<void()> onComplete) {
    // Weak on purpose: the state owns the tween and the tween owns this callback, so a shared
    // pointer here would form a cycle and keep the state alive.
    std::weak_ptr<moxly::ZDataDialogue> state = StateOf(win);
    // The core pointer serves as the tween's identity, so the callback can find its own entry in
    // DTweens without holding a copy of the tween.
    auto* core = tween.Core();
    tween.OnComplete([state, core, onComplete = std::move(onComplete)] {
        // Runs even when the dialogue state has gone; only the removal from DTweens depends on it.
        if (onComplete) onComplete();
        if (auto data = state.lock()) {
            std::erase_if(data->DTweens, [core](const engine::Tween& t) { return t.Core() == core; });
        }
    });
    state.lock()->DTweens.push_back(std::move(tween));
}

// --- windows

void ZCtrlDialogueCode::WinShowMain(Win&, Code&) { ZWinByName::Show("ZUIWinMain"); }

void ZCtrlDialogueCode::WinShowDMain(Win&, Code& code) {
    Dialogue().BlockPathToOpen = code.Params.at(3);
    ZWinByName::Show("ZUIWinDialogueMain");
}

// An empty list throws before anything is changed or saved.
void ZCtrlDialogueCode::WinInterlude(Win&, Code&) {
    const auto& inters = ZMgrGame::Instance().DInters;
    if (inters.empty()) throw std::out_of_range("no interlude blocks (ZMgrGame.DInters is empty)");
    std::string x = inters.at(static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(inters.size()))));
    // Set before saving, so that the written record already names the interlude about to open.
    Persist().BlockPath = x;
    Data().PersistSave(0);
    // The tips window reads the block path to open while it handles this.
    Events().Dispatch(ZEStruct::DTipsShow{TipInterlude});
    Dialogue().BlockPathToOpen = x;
    ZWinByName::Show("ZUIWinDialogueMain");
}

void ZCtrlDialogueCode::WinShowTitle(Win&, Code&) { ZWinByName::Show("ZUIWinTitle"); }

void ZCtrlDialogueCode::WinShowIdentification(Win&, Code&) { ZWinByName::Show("ZUIWinIdentification"); }

void ZCtrlDialogueCode::WinShowEnding(Win&, Code& code) {
    // The table row checks only three positions, so a missing path shows up here as
    // std::out_of_range, before the window is shown.
    Dialogue().BlockPathToOpen = code.Params.at(3);
    ZWinByName::Show("ZUIWinEnding");
}

void ZCtrlDialogueCode::WinHideEnding(Win&, Code&) { ZWinByName::Hide("ZUIWinEnding"); }

void ZCtrlDialogueCode::WinHideEndTalk(Win&, Code&) { ZWinByName::Hide("ZUIWinEndTalk"); }

// --- the map

void ZCtrlDialogueCode::MapChange(Win&, Code& code) { ZMgrGame::Instance().MapChange(code.Params.at(2)); }

void ZCtrlDialogueCode::ObjShow(Win&, Code& code) {
    const auto& path = code.Params.at(2);
    auto map = ZMgrGame::Instance().MapNow();
    if (!map) throw engine::NullReferenceError("obj: there is no map object");
    auto obj = map->Find(path);
    if (!obj) throw engine::NullReferenceError("obj: no \"" + path + "\" under the map " + map->Name());
    obj->SetActive(true);
}

// --- the character on the map

void ZCtrlDialogueCode::EndSpineTint() {
    if (spineTint_.IsActive()) spineTint_.Complete();
    spineTint_ = {};
}

// The skeleton, its display and the first parameter are fetched before the old fade is ended, so a
// failed lookup leaves the current character alone.
void ZCtrlDialogueCode::SpineShow(Win& win, Code& code) {
    auto& skeleton = Skeleton();
    auto& display = Display(skeleton);
    const auto& data = ZMgrGame::Instance().Spines[code.Params.at(2)];
    // Has to come before the new data goes in: the callback of a hide still under way empties the
    // skeleton.
    EndSpineTint();
    skeleton.SetSkeletonDataAsset(data);
    skeleton.Initialize(true);
    // Read only now: a show without its animation still puts the new character up.
    skeleton.GetAnimationState().SetAnimation(0, code.Params.at(3), true);
    // Starts fully transparent, so the new character fades in instead of appearing at once.
    display.SetColor({1, 1, 1, 0});
    spineTint_ = TweenTint(display, {1, 1, 1, 1});
    KeepTween(win, spineTint_);
}

void ZCtrlDialogueCode::SpineHide(Win& win, Code&) {
    engine::Ref<engine::SkeletonAnimation> skeleton(&Skeleton());
    auto& display = Display(*skeleton);
    EndSpineTint();
    spineTint_ = TweenTint(display, {1, 1, 1, 0});
    // The skeleton is emptied only when the fade is over, so the character stays visible while it
    // fades. The callback tests the Ref because the skeleton may be gone by then.
    KeepTween(win, spineTint_, [skeleton] {
        if (!skeleton) return;
        skeleton->SetSkeletonDataAsset({});
        skeleton->Initialize(true);
    });
}

void ZCtrlDialogueCode::SpineEmotion(Win&, Code& code) {
    auto& skeleton = Skeleton();
    const auto& animation = code.Params.at(2);
    EndSpineTint();
    // Plays on track 1, so the animation that SpineShow put on track 0 is not replaced.
    skeleton.GetAnimationState().SetAnimation(1, animation, true);
}

// --- the save and per-visit records

void ZCtrlDialogueCode::Hp(Win& win, Code& code) {
    std::int32_t d = Int(code.Params, 2);
    auto& persist = Persist();
    // Widened: a large change must not overflow before the clamp.
    std::int64_t sum = static_cast<std::int64_t>(persist.HP) + d;
    // HP 5 with a change of 3 gives 8 and is stored as 6; HP 1 with -2 gives -1 and is stored as
    // 0, which leads to the ending below.
    persist.HP = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, HPMax));
    Events().Dispatch(ZEStruct::MainHPRefresh{});
    if (d < 0) moxly::ZMgrAudio::Instance().SoundPlay("hit");
    if (persist.HP == 0) {
        // The ending window's caption reads the number when it opens; only the accusation sets
        // the other two.
        Data().Temp.EndIndex = EndIndexHPOut;
        StateOf(win)->DNextInfo = BlockHPOut;
    }
}

// Starts a new visit: the whole per-visit record is replaced, so the product and ending number of
// the previous visitor are dropped with it. The id is appended without a duplicate check, and
// RandomVisitor relies on the length and order of this list.
void ZCtrlDialogueCode::Chara(Win&, Code& code) {
    const auto& id = code.Params.at(1);
    ZDataTemp temp;
    temp.CharaNow = id;
    Data().Temp = std::move(temp);
    Persist().CharaList.push_back(id);
}

void ZCtrlDialogueCode::Clue(Win&, Code& code) {
    const auto& id = code.Params.at(1);
    auto& persist = Persist();
    // Tested before the id joins ClueSet; the other way round no clue would ever count as new.
    if (!persist.ClueSet.Contains(id)) persist.ClueSetNew.Add(id);
    persist.ClueSet.Add(id);
    Events().Dispatch(ZEStruct::MainClueRefresh{});
}

void ZCtrlDialogueCode::Keyword(Win&, Code& code) {
    ZEStruct::TalkKeywordRefresh e;
    e.Max = Int(code.Params, 1);
    Events().Dispatch(e);
}

// Stores what ProductEnsure later checks, where an id of 0 means that nothing was asked for. The
// events come after the record is filled, so their handlers can read the new product.
void ZCtrlDialogueCode::Product(Win&, Code& code) {
    std::int32_t id = Int(code.Params, 1);
    auto& temp = Temp();
    temp.ProductID = id;
    temp.ProductInfo = code.Params.at(2);
    if (!HasFlag("isMake")) Events().Dispatch(ZEStruct::DTipsShow{TipMake});
    Events().Dispatch(ZEStruct::MakeAlertRefresh{});
}

void ZCtrlDialogueCode::Link(Win&, Code& code) {
    std::int32_t n = Int(code.Params, 1);
    const auto& path = code.Params.at(2);
    // emplace leaves an existing entry as it is, so a repeated id throws and the first path stays
    // in place.
    if (!LinkDict.emplace(n, path).second) {
        throw std::invalid_argument("link: the link id " + std::to_string(n) + " is already set");
    }
    // At most one tip is sent per link: the first while "isKeyword1" is missing, the second once
    // only "isKeyword2" is missing. The flags are read here, not set.
    if (!HasFlag("isKeyword1")) {
        Events().Dispatch(ZEStruct::DTipsShow{TipKeyword1});
    } else if (!HasFlag("isKeyword2")) {
        Events().Dispatch(ZEStruct::DTipsShow{TipKeyword2});
    }
}

void ZCtrlDialogueCode::LinkHide(Win&, Code&) {
    // Replaces whatever was parked before, so a second "linkhide" without a "linkshow" between
    // them parks the now empty map.
    LinkDictPre = std::move(LinkDict);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    LinkDict = {};
}

void ZCtrlDialogueCode::LinkShow(Win&, Code&) {
    // Links added since the hide are replaced by the parked ones, not merged with them.
    LinkDict = std::move(LinkDictPre);
    LinkDictPre = {};
}

// Holds the line, then asks through the MakeIsOver event whether the product is made. If so it is
// submitted at once; if not, the per-visit record is marked and the book window opens.
void ZCtrlDialogueCode::ProductEnsure(Win& win, Code& code) {
    auto& temp = Temp();
    // With nothing asked for, the book would open without its back button and the bench could
    // never make anything: the dialogue would never go on.
    if (temp.ProductID == 0) {
        engine::Log::Error("pensure: no product was asked for (ProductID 0); the dialogue does not wait");
        return;
    }
    win.HoldLine(code);
    bool made = moxly::ZMgrEvent::Unbox<bool>(Events().Dispatch(ZEStruct::MakeIsOver{}));
    if (made) {
        Events().Dispatch(ZEStruct::MainSubmit{});
    } else {
        temp.ProductEnsure = 1;
        ZWinByName::Show("ZUIWinMagicBook");
    }
}

// --- the screens

void ZCtrlDialogueCode::Phone(Win& win, Code& code) {
    if (win.TypeName() != "ZUIWinPhone") {
        throw std::logic_error("phone: the command runs only in the phone window, not in " + win.TypeName());
    }
    // Any value other than "msg1" selects the second image.
    const char* name = code.Params.at(1) == "msg1" ? "ImgMsg1" : "ImgMsg2";
    auto node = FindDescendant(win.GetNode(), name);
    auto img = node ? node->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
    if (!img) throw engine::NullReferenceError(std::string("phone: the phone window has no image ") + name);
    // Made transparent before the node is activated, so the image does not flash at full strength
    // before the fade.
    img->SetColor({1, 1, 1, 0});
    img->GetNode().SetActive(true);
    KeepTween(win, engine::TweenAlpha(*img, 1.0f, TweenDuration()));
}

void ZCtrlDialogueCode::Shake(Win& win, Code&) {
    auto target = win.GetNode().Find("DBig/Con");
    if (!target) throw engine::NullReferenceError("shake: no \"DBig/Con\" in " + win.TypeName());
    KeepTween(win, engine::ShakePosition(*target, TweenDuration(), 20.0f, 20, 90, false));
}

void ZCtrlDialogueCode::TipsShow(Win& win, Code& code) {
    // Read before holding: a missing path must not leave the line held.
    std::string path = code.Params.at(2);
    win.HoldLine(code);
    Events().Dispatch(ZEStruct::DTipsShow{path});
}

void ZCtrlDialogueCode::TipsHide(Win&, Code&) { // A blank path hides whatever tip is shown.
    Events().Dispatch(ZEStruct::DTipsHide{}); }

void ZCtrlDialogueCode::DMainContinue(Win&, Code&) { Events().Dispatch(ZEStruct::DMainContinue{}); }

// Visitors come group by group, and the number met so far tells which group is due. The chosen
// visitor's block goes into DNextInfo, or a fixed block once all groups are used up.
void ZCtrlDialogueCode::RandomVisitor(Win& win, Code&) {
    const auto& groups = ZMgrGame::Instance().Dialogues;
    const auto& charas = Persist().CharaList;
    auto state = StateOf(win);
    std::size_t v = charas.size();
    std::size_t i = 0;
    // With groups of 3 and 2 and 4 visitors met, the first group takes 3 and leaves v = 1 in the
    // second. With 5 met both are used up and i reaches 2. The >= also steps over an empty group.
    while (i < groups.size() && v >= groups[i].DataList.size()) {
        v -= groups[i].DataList.size();
        ++i;
    }
    if (i == groups.size()) {
        state->DNextInfo = BlockNoVisitor;
        return;
    }
    // The group's visitors not met yet: the last v visitors were of this group.
    auto pool = groups[i].DataList;
    // v cannot exceed the length of charas, so the index does not wrap. Each pass removes at most
    // one entry and v is below the group's size, so at least one candidate is left for the draw.
    for (std::size_t k = 0; k < v; ++k) {
        const auto& met = charas[charas.size() - 1 - k];
        auto it = std::find(pool.begin(), pool.end(), met);
        if (it != pool.end()) pool.erase(it);
    }
    const auto& chosen = pool.at(static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size()))));
    // Group numbers in paths count from 1: a visitor "A" of the second group gives "A2/10010".
    state->DNextInfo = chosen + std::to_string(i + 1) + VisitorBlockSuffix;
}

void ZCtrlDialogueCode::EndCG(Win&, Code& code) {
    ZEStruct::EndCG e;
    e.CGPath = code.Params.at(1);
    Events().Dispatch(e);
}

}  // namespace game
