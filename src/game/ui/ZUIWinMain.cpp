/*
 * Runs the talk with a visitor as a growing chat log. OnActivated builds a fresh dialogue state
 * from BlockPathToOpen and empties the log; for a line, NextLineTransform then clones a bubble
 * into it. Keyword links hold the flow: OnDialogueSetLine gives the live text to the command
 * handler, NoLinkPending refuses to go on while a pending link is visible, and SelectKeyword
 * continues at the chosen block. Bus events also drive the hearts, the clue alert and the product
 * hand-over, which ends by releasing the dialogue's wait.
 */
#include "game/ui/ZUIWinMain.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Input.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/ZWinByName.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIHandlers.h"
#include "moxly/ZHelper.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrRes.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinMain, engine::ExecutionOrder::Windows);

namespace game {

namespace {

constexpr const char* TipFirstKeyword = "Start/11005";
constexpr const char* LinkClose = "</link>";
// Where the product picture waits between hand-overs, and how far it rises.
constexpr engine::Vec2 ItemRest{0, -720};
// The picture travels from y -720 to y 100 in one second, and its fade is delayed by the same
// second.
constexpr float ItemRiseY = 100;
constexpr float ItemRiseSeconds = 1;
// Colours closer than this (summed squared channel differences) count as equal.
constexpr float ColorEpsilon = 9.99999944e-11f;

// Not to be confused with the window's own tweenDuration(), which differs only in its first
// letter: this one reads the manager's value directly.
float TweenDuration() { return moxly::ZMgrUI::Instance().TweenDuration; }
void Sound(const char* name) { moxly::ZMgrAudio::Instance().SoundPlay(name); }

template <class T>
T& NeedField(const engine::Ref<T>& r, const char* field) {
    // The name goes into the message, because the fields come from the scene and a missing one is
    // otherwise hard to tell.
    if (!r) throw engine::NullReferenceError(std::string("ZUIWinMain: ") + field + " is not set");
    return *r;
}

// The game's command handler, absent before it has started.
ZCtrlDialogueCode* Ctrl() {
    auto& mgr = moxly::ZMgrDialogue::Ins;
    if (!mgr) return nullptr;
    // A handler of another type gives null as well, so callers need only one test.
    return dynamic_cast<ZCtrlDialogueCode*>(mgr->CtrlDialogueCodeObject().Get());
}

bool SameColor(engine::Color a, engine::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // A difference of 0.000005 in one channel gives 2.5e-11 and counts as equal; 0.00002 gives
    // 4e-10 and does not.
    return dr * dr + dg * dg + db * db + da * da < ColorEpsilon;
}

}  // namespace

void ZUIWinMain::Fields(engine::FieldVisitor& v) {
    ZUIWinDialogue::Fields(v);
    v.Field("RTransTalk", RTransTalk);
    v.Field("ImgItem", ImgItem);
    v.Field("RTransCharaInfo", RTransCharaInfo);
    v.Field("RTransDecorTop", RTransDecorTop);
    v.Field("RTransHpBar", RTransHpBar);
}

void ZUIWinMain::Init() {
    ZUIWinDialogue::Init();
    auto& talk = NeedField(RTransTalk, "RTransTalk");
    scroll_ = talk.GetComponentInChildren<engine::ScrollRect>(true);
    if (!scroll_) throw engine::NullReferenceError("ZUIWinMain: no scroll view on or below " + talk.Path());
    content_ = scroll_->content;
    if (!content_) throw engine::NullReferenceError("ZUIWinMain: the chat log's scroll view has no content");
    // The results are dropped here; NextLineTransform looks the templates up again by the same
    // names.
    for (const char* name : {TemplateSmall, TemplateLeft, TemplateRight}) FindChild(scroll_->GetNode(), name);
    txtProgress_ = FindChild<engine::Text>(talk, "Progress", true);
    txtName_ = FindChild<engine::Text>("CharaInfo/Name", true);
    auto& info = NeedField(RTransCharaInfo, "RTransCharaInfo");
    alert_ = FindChild(info, "Alert");
    hearts_ = FindChild(NeedField(RTransHpBar, "RTransHpBar"), "List");
    NeedField(ImgItem, "ImgItem");

    WireButton<ZUIWinMain>(FindChild<engine::Button>("BtnSettings"), [](ZUIWinMain&) { ZWinByName::Show("ZUIWinSettings"); });
    WireButton<ZUIWinMain>(FindChild<engine::Button>(info, "Btn"), [](ZUIWinMain&) { ZWinByName::Show("ZUIWinRecord"); });

    ZUIHandlers::On<ZEStruct::MainHPRefresh>(*this, &ZUIWinMain::RefreshHPBarAnimated);
    ZUIHandlers::On<ZEStruct::MainClueRefresh>(*this, &ZUIWinMain::RefreshClueAlert);
    ZUIHandlers::On<ZEStruct::TalkNext>(*this, &ZUIWinMain::TalkNext);
    ZUIHandlers::On<ZEStruct::TalkKeywordRefresh>(*this, &ZUIWinMain::SetKeywordMax);
    ZUIHandlers::On<ZEStruct::TalkSel>(*this, &ZUIWinMain::SelectKeyword);
    ZUIHandlers::On<ZEStruct::MainSubmit>(*this, &ZUIWinMain::PresentProduct);

    DFast = [] { return engine::Input::Current().IsPressed("DFast"); };
    // Makes the dialogue ask NoLinkPending whether it may go on.
    DNextAvailable = [this] { return NoLinkPending(); };
}

void ZUIWinMain::Show() {
    ZUIWinDialogue::Show();
    auto& info = NeedField(RTransCharaInfo, "RTransCharaInfo");
    // Set back to x 1100 at each showing, so that the panel slides in to 344 every time.
    info.SetAnchoredPosition({1100, 183});
    engine::TweenAnchoredX(info, 344, TweenDuration());
}

void ZUIWinMain::OnActivated() {
    Sound("fast");
    // A new state for each showing: callbacks that still hold the earlier one weakly cannot touch
    // this one.
    DData = std::make_shared<moxly::ZDataDialogue>();
    const auto& opened = moxly::ZMgrDialogue::Instance().BlockPathToOpen;
    if (!opened) throw engine::NullReferenceError("ZUIWinMain: no block path to open");
    const std::string& path = *opened;
    // The last part of the path is the line number. A path without a slash is parsed whole, since
    // npos + 1 wraps to 0.
    std::int32_t n = moxly::ZDialogueSyntax::ParseInt32(path.substr(path.rfind('/') + 1));
    // Keeps n - 1 below from overflowing.
    if (n == std::numeric_limits<std::int32_t>::min()) throw std::out_of_range("ZUIWinMain: no line before " + path);
    // The state is placed one line before the wanted one: "End/10004/3" is set at 2.
    DData->BlockSet(path, n - 1);
    for (const auto& child : content_->Children()) moxly::ZHelper::Destroy(child);
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MakeClear{});
    auto& data = ZMgrData::Instance();
    // Tested before the visitor's name is looked up, as CharaNow is dereferenced there.
    if (!data.Temp.CharaNow) throw std::out_of_range("ZUIWinMain: no visitor now (Temp.CharaNow is unset)");
    txtName_->SetText("- " + data.Config->TbChara.Get(*data.Temp.CharaNow).Name + " -");
    RefreshClueAlert();
    RefreshKeywordProgress();
    // Direct, so the hearts take their state without a visible fade when the window opens.
    RefreshHPBar(true);
}

void ZUIWinMain::OnDialogueSetLine() {
    Sound("talk");
    auto* line = DData ? DData->DLineNow() : nullptr;
    // Lines without a closing link tag leave the handler's live text and pending links as they
    // were.
    if (!line || !line->Content || line->Content->find(LinkClose) == std::string::npos) return;
    if (auto* ctrl = Ctrl()) {
        // The newest text with links becomes the live one, and links left from an earlier text are
        // dropped so that they cannot hold this line back.
        ctrl->TxtLastLink = TxtContentNow;
        ctrl->LinkDict.clear();
    }
}

engine::Ref<engine::Node> ZUIWinMain::NextLineTransform() {
    auto* line = DData ? DData->DLineNow() : nullptr;
    if (!line) return {};
    const std::string frame = line->FrameType.value_or("");
    // Anything but "small" and "left" gets the right-hand bubble, a missing frame type included.
    const char* name = frame == "small" ? TemplateSmall : frame == "left" ? TemplateLeft : TemplateRight;
    auto tpl = FindChild(scroll_->GetNode(), name);
    auto clone = engine::SceneFile::Instantiate(*tpl, content_.Get());
    auto text = FindChild(*clone, "Text");
    // The text starts almost at nothing and grows to full size; only the text is scaled, not the
    // bubble's root.
    text->SetLocalScale({0.01f, 0.01f, 0.01f});
    clone->SetActive(true);

    // The full time, fast key or not.
    std::weak_ptr<moxly::ZDataDialogue> state = DData;
    auto grow = engine::TweenLocalScale(*text, 1.0f, TweenDuration());
    auto* core = grow.Core();
    // A finished tween is taken out of the state's list. The weak pointer avoids a cycle of state,
    // list, tween and callback.
    grow.OnComplete([state, core] {
        if (auto d = state.lock()) std::erase_if(d->DTweens, [core](const engine::Tween& t) { return t.Core() == core; });
    });
    DData->DTweens.push_back(grow);

    // Ends the scroll begun for the previous line, so that two tweens do not pull at the same
    // view.
    engine::Tweens::Kill(scroll_.Get(), false);
    // The window is passed as a parameter because a coroutine copies its parameters into its
    // frame, while lambda captures would die with the lambda.
    auto toBottom = [](engine::Ref<ZUIWinMain> win) -> engine::Task<void> {
        auto next = engine::NextFrame();
        co_await next;
        // The window may have been destroyed during the frame waited for.
        if (!win || !win->scroll_) co_return;
        engine::TweenVerticalNormalizedPosition(*win->scroll_, 0, win->tweenDuration());
    };
    engine::Ref<ZUIWinMain> self(this);
    engine::Spawn(self, toBottom(self));
    return clone;
}

void ZUIWinMain::RefreshKeywordProgress() {
    // x counts the keywords chosen so far and y is the maximum: 1 and 3 give "1/3 关键词".
    const auto& k = ZMgrData::Instance().Temp.KeywordCount;
    txtProgress_->SetText(std::to_string(k.x) + "/" + std::to_string(k.y) + " 关键词");
}

void ZUIWinMain::RefreshClueAlert() { alert_->SetActive(!ZMgrData::Instance().Persist->ClueSetNew.Empty()); }

// With HP 2 and three hearts, hearts 0 and 1 aim for opaque white {1,1,1,1} and heart 2 for
// transparent red {1,0,0,0}.
void ZUIWinMain::RefreshHPBar(bool isDirect) {
    int hp = ZMgrData::Instance().Persist->HP;
    int count = hearts_->ChildCount();
    for (int i = 0; i < count; ++i) {
        auto heart = hearts_->Child(i);
        auto img = heart->ChildCount() > 0 ? heart->Child(0)->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
        if (!img) throw engine::NullReferenceError("ZUIWinMain: the heart " + heart->Path() + " has no image on its child 0");
        // An earlier fade is stopped first, so that it cannot run against the new one; the colour
        // tested below is then the one it stopped at.
        engine::Tweens::Kill(img.Get(), false);
        float h = i < hp ? 1.0f : 0.0f;
        // Hearts already in their final state are skipped, so only the changed ones fade.
        if (SameColor(img->GetColor(), {1, h, h, h})) continue;
        // Starts from the opposite alpha: a lost heart turns opaque red and fades out, a regained
        // one begins as invisible white and fades in.
        img->SetColor({1, h, h, 1 - h});
        engine::TweenAlpha(*img, h, isDirect ? 0.0f : TweenDuration());
    }
}

void ZUIWinMain::SetKeywordMax(const ZEStruct::TalkKeywordRefresh& e) { ZMgrData::Instance().Temp.KeywordCount.y = e.Max; }

void ZUIWinMain::TalkNext() {
    // The handler stays registered while the window is hidden, when the dialogue must not move.
    if (GetNode().ActiveSelf()) Next();
}

void ZUIWinMain::SelectKeyword(const ZEStruct::TalkSel& e) {
    Sound("mouseclick");
    if (!DData) throw engine::NullReferenceError("ZUIWinMain has no dialogue state: it was never shown");
    // The target has to be stored before Next() runs, so that the step leads to the chosen block.
    DData->DNextInfo = e.BlockPath;
    ZMgrData::Instance().Temp.KeywordCount.x += 1;
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DTipsHide{TipFirstKeyword});
    RefreshKeywordProgress();
    Next();
}

// Answers whether the dialogue may go on. Without a handler or pending links it may; with a
// pending link visible in the live text it may not, until a keyword is chosen.
bool ZUIWinMain::NoLinkPending() {
    auto* ctrl = Ctrl();
    if (!ctrl || ctrl->LinkDict.empty()) return true;
    // Pending links wait for a click only when the live text shows one of them.
    if (auto& live = ctrl->TxtLastLink) {
        for (const auto& link : live->GetTextInfo().linkInfo) {
            try {
                // Only an id that is both in the text and still pending holds the dialogue back.
                if (ctrl->LinkDict.contains(moxly::ZDialogueSyntax::ParseInt32(link.GetLinkID()))) return false;
            } catch (const std::exception&) {
                // A link tag whose id is no number chooses nothing.
            }
        }
    }
    engine::Log::Error("ZUIWinMain: " + DData->DFile.value_or("") + "/" + std::to_string(DData->DID) + " line " +
                       std::to_string(DData->DIndex) +
                       " armed keyword links that no \"</link>\" of the live text shows; they are dropped so the "
                       "dialogue can go on");
    // Emptied so that the next call passes at the first test and the error is not logged again.
    ctrl->LinkDict.clear();
    return true;
}

// Shows the finished product rising and fading, then releases the dialogue's wait. A failure to
// find the picture is logged and still leads to that release.
void ZUIWinMain::PresentProduct() {
    // Shared, so that the callbacks keep the guard alive after this method has returned.
    auto block = std::make_shared<moxly::ZBlockGuard>();
    engine::Ref<ZUIWinMain> self(this);
    auto& img = NeedField(ImgItem, "ImgItem");
    engine::Ref<engine::Sprite> sprite;
    try {
        auto& data = ZMgrData::Instance();
        const auto& icon = data.Config->TbProduct.Get(data.Temp.ProductID).Icon;
        auto& atlases = moxly::ZMgrRes::Instance().SpriteAtlases;
        auto atlas = atlases.find("ItemIcon");
        if (atlas == atlases.end() || !atlas->second) throw std::out_of_range("no sprite atlas \"ItemIcon\"");
        sprite = atlas->second->GetSprite(icon);
        if (!sprite) throw std::out_of_range("the atlas \"ItemIcon\" has no sprite \"" + icon + "\"");
    } catch (const std::exception& e) {
        // The visitor must not wait for ever on a picture.
        engine::Log::Error(std::string("ZUIWinMain: the product hand-over shows no picture: ") + e.what());
        // Not inside the dispatch: "pensure" is still running, and releasing it there would
        // run it again.
        engine::Tweens::DelayedCall(0, [self, block] {
            // Closed before the dialogue continues, as in the normal case below.
            block->Close();
            if (self) self->ContinueDialogue();
        });
        return;
    }
    img.SetSprite(sprite);
    img.SetNativeSize();
    engine::Ref<engine::Image> item(&img);
    // Rise and fade start together, but the fade's delay equals the rise time, so the picture is
    // fully visible until it has arrived. The whole takes one second plus TweenDuration().
    engine::TweenAnchoredY(img.GetNode(), ItemRiseY, ItemRiseSeconds);
    engine::TweenAlpha(img, 0, TweenDuration())
        .SetDelay(ItemRiseSeconds)
        .OnStart([] { Sound("itemget"); })
        .OnComplete([self, item, block] {
            block->Close();
            if (item) {
                // Back to its waiting place and full opacity, ready for the next hand-over.
                item->GetNode().SetAnchoredPosition(ItemRest);
                item->SetColor({1, 1, 1, 1});
            }
            if (self) self->ContinueDialogue();
        });
}

// Passes on a code with only IsWait set by this method; both endings of PresentProduct come
// through here.
void ZUIWinMain::ContinueDialogue() {
    moxly::ZConfigDialogueCode release;
    release.IsWait = true;
    ExecuteCodesTryContinue(release);
}

}  // namespace game
