/*
 * Runs a card spread whose order, answers and coin count live in ZMgrData, while the window itself
 * holds what is on display. Activation draws the order if there is none and paints the cards. A
 * click puts out a copy of a card, and cardIndex and copy_ tell the later steps which one. From
 * there PutBack returns the copy, or CoinAnswer spends a coin and records answer and clue, after
 * which CloseCoinPage reveals the answer on the copy. The sequences suspend on tweens, so after a
 * wait they test whether the window, and where needed the copy, still exists.
 */
#include "game/ui/ZUIWinTarot.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinTarot, engine::ExecutionOrder::Windows);

namespace game {

namespace {

constexpr const char* CoinsLeft = "占卜次数剩余：";

// Turns a reference filled through Fields into a plain one, or throws with the field's name, so a
// missing assignment is reported by name rather than met as a null later.
template <class T>
T& Set(const engine::Ref<T>& r, const char* field) {
    if (!r) throw engine::NullReferenceError(std::string("ZUIWinTarot has no ") + field);
    return *r;
}

// The base time of the window's tweens, read anew at each call. A half turn takes 0.5 of it and
// the flight to the centre 2.
float TD() { return moxly::ZMgrUI::Instance().TweenDuration; }
void Play(const char* sound) { moxly::ZMgrAudio::Instance().SoundPlay(sound); }

engine::Ref<engine::Node> Part(const engine::Node& root, const char* path) {
    auto n = root.Find(path);
    if (!n) throw engine::NullReferenceError("ZUIWinTarot: no \"" + std::string(path) + "\" under " + root.Path());
    return n;
}

engine::Text& TextAt(const engine::Node& root, const char* path) {
    auto t = Part(root, path)->GetComponent<engine::Text>();
    if (!t) throw engine::NullReferenceError("ZUIWinTarot: " + root.Path() + "/" + path + " has no text");
    return *t;
}

std::string TimeText(const std::string& t) { return "-   " + t + "   -"; }

}  // namespace

std::pair<int, int> ZUIWinTarot::CoinFaces(const std::string& answer) {
    if (answer == "是") return {0, 0};
    if (answer == "不是") return {1, 1};
    return {0, 1};
}

void ZUIWinTarot::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("TransCardRef", TransCardRef);
    v.Field("TransCards", TransCards);
    v.Field("BtnPutBack", BtnPutBack);
    v.Field("BtnCoin", BtnCoin);
    v.Field("CGroupCoinPage", CGroupCoinPage);
    v.Field("CGroupCoinResult", CGroupCoinResult);
    v.Field("BtnSpan", BtnSpan);
    v.Field("BtnSpanPage", BtnSpanPage);
    v.Field("CoinSprites", CoinSprites);
    v.Field("ImgCoin1", ImgCoin1);
    v.Field("ImgCoin2", ImgCoin2);
    v.Field("ImgCoinAni", ImgCoinAni);
}

void ZUIWinTarot::Init() {
    txtNum_ = FindChild<engine::Text>("TxtNum");
    WireBackButton(FindChild<engine::Button>("BtnBack"));
    WireButton<ZUIWinTarot>(FindChild<engine::Button>("BtnSettings"),
                            [](ZUIWinTarot&) { ZWinByName::Show("ZUIWinSettings"); });
    auto& cards = Set(TransCards, "TransCards");
    // The child's position is its index into TarotOrder as well, so j is captured by value and
    // passed on. Both faces get the same handler because either may be the one showing.
    for (int j = 0; j < cards.ChildCount(); ++j) {
        for (const char* face : {"Front", "Back"}) {
            WireButton<ZUIWinTarot>(FindChild<engine::Button>(*cards.Child(j), face),
                                    [j](ZUIWinTarot& w) { w.OnCardClicked(j); }, NoSound);
        }
    }
    WireButton(BtnPutBack, &ZUIWinTarot::OnPutBack, NoSound);
    WireButton(BtnCoin, &ZUIWinTarot::DivineWithCoins, NoSound);
    WireButton(BtnSpan, &ZUIWinTarot::OpenSpanPage, NoSound);
    WireButton(BtnSpanPage, &ZUIWinTarot::CloseSpanPage, NoSound);
    WireButton(FindChild<engine::Button>(Set(CGroupCoinPage, "CGroupCoinPage").GetNode(), "BtnBack"),
               &ZUIWinTarot::CloseCoinPage, NoSound);
    // Checked once here because GetFront and FadeOutCoinButton use the group without testing it.
    if (!BtnCoin->GetNode().GetComponent<engine::CanvasGroup>()) {
        throw engine::NullReferenceError("ZUIWinTarot: BtnCoin has no canvas group");
    }
}

void ZUIWinTarot::OnActivated() {
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DTipsHide{TarotTip});
    // The order comes before RefreshCards, which reads it. An existing order is kept, so reopening
    // the window shows the same spread.
    if (ZMgrData::Instance().Temp.TarotOrder.empty()) DrawTarotOrder();
    RefreshCards();
    RefreshTarotNum();
}

// Drops the copy without the way back to its place. With copy_ empty, RefreshCards shows the taken
// card in the spread again at the next activation.
void ZUIWinTarot::OnDeactivated() {
    if (BtnPutBack) BtnPutBack->GetNode().SetActive(false);
    if (BtnCoin) BtnCoin->GetNode().SetActive(false);
    if (copy_) copy_->Destroy();
    copy_ = {};
}

void ZUIWinTarot::DrawTarotOrder() {
    auto& temp = ZMgrData::Instance().Temp;
    // Before any visit there is no visitor and so no spread.
    if (!temp.CharaNow) return;
    const auto& visits = ZMgrData::Instance().Persist->CharaList;
    auto n = std::count(visits.begin(), visits.end(), *temp.CharaNow);
    // The prefix is the visitor's ID, the number of times it stands in CharaList, and a dash. For
    // an ID "A" listed twice it is "A2-", which takes "A2-1" but not "A21-1"; without the dash
    // both would match.
    const std::string prefix = *temp.CharaNow + std::to_string(n) + "-";
    std::vector<std::string> pool;
    for (const auto* row : ZMgrData::Instance().Config->TbTarot.DataList()) {
        if (row->ID.rfind(prefix, 0) == 0) pool.push_back(row->ID);
    }
    // Draws without replacement: each pass moves one random ID from the pool to the order, so a
    // pool of 5 is empty after 5 passes and no entry is used twice. The upper bound passed to
    // Range must be exclusive, as i indexes the pool. A pool empty from the start leaves
    // TarotOrder empty, and the next activation tries again.
    while (!pool.empty()) {
        int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        temp.TarotOrder.push_back(pool[static_cast<std::size_t>(i)]);
        pool.erase(pool.begin() + i);
    }
}

void ZUIWinTarot::RefreshTarotNum() { txtNum_->SetText(CoinsLeft + std::to_string(ZMgrData::Instance().Temp.TarotCount)); }

void ZUIWinTarot::RefreshCards() {
    const auto& order = ZMgrData::Instance().Temp.TarotOrder;
    const auto& table = ZMgrData::Instance().Config->TbTarot;
    auto& cards = Set(TransCards, "TransCards");
    for (int i = 0; i < cards.ChildCount(); ++i) {
        auto card = cards.Child(i);
        // A card the visit has no row for stays out of the spread rather than breaking it.
        const cfg::Tarot* record = static_cast<std::size_t>(i) < order.size() ? table.GetOrDefault(order[static_cast<std::size_t>(i)]) : nullptr;
        // Two cases end here. With 3 IDs and 5 cards, cards 3 and 4 are simply surplus and hide
        // silently; an ID that is in the order but not in the table is logged as well.
        if (!record) {
            if (static_cast<std::size_t>(i) < order.size()) engine::Log::Warning("ZUIWinTarot: no tarot row " + order[static_cast<std::size_t>(i)]);
            card->SetActive(false);
            continue;
        }
        RefreshSingle(*card, *record);
        // The taken card stays hidden while its copy is out.
        card->SetActive(!(copy_ && i == cardIndex));
    }
}

// Shows one face, the front once the record's ID is among the answered. The answer text is filled
// in even while hidden, because the copy made by GetFront takes it along and CloseCoinPage then
// just has to reveal it.
void ZUIWinTarot::RefreshSingle(engine::Node& card, const cfg::Tarot& record) {
    bool answered = ZMgrData::Instance().Temp.TarotAnswered.Contains(record.ID);
    TextAt(card, "Front/Time").SetText(TimeText(record.Time));
    TextAt(card, "Front/Question").SetText(record.Question);
    TextAt(card, "Front/Answer").SetText(record.Answer);
    Part(card, "Front/Answer")->SetActive(answered);
    Part(card, "Front")->SetActive(answered);
    TextAt(card, "Back/Time").SetText(TimeText(record.Time));
    Part(card, "Back")->SetActive(!answered);
}

// Answers are kept by record ID, not by position. An index beyond the order throws
// std::out_of_range through at().
bool ZUIWinTarot::IsAnswered(int index) const {
    const auto& temp = ZMgrData::Instance().Temp;
    return temp.TarotAnswered.Contains(temp.TarotOrder.at(static_cast<std::size_t>(index)));
}

// Relies on the cardIndex set by GetFront. That index starts at 0 and keeps its value after a card
// is put back, so it does not tell whether a card is out; callers test copy_ for that.
const cfg::Tarot& ZUIWinTarot::TakenRecord() const {
    const auto& order = ZMgrData::Instance().Temp.TarotOrder;
    if (cardIndex < 0 || static_cast<std::size_t>(cardIndex) >= order.size()) {
        throw std::out_of_range("ZUIWinTarot: card " + std::to_string(cardIndex) + " has no place in the spread");
    }
    return ZMgrData::Instance().Config->TbTarot.Get(order[static_cast<std::size_t>(cardIndex)]);
}

void ZUIWinTarot::FadeOutCoinButton() {
    auto group = BtnCoin->GetNode().GetComponent<engine::CanvasGroup>();
    engine::Ref<engine::Node> node(&BtnCoin->GetNode());
    // The callback holds the button's node rather than the window, and the node is switched off
    // only at the end so that the fade stays visible.
    engine::TweenAlpha(*group, 0, TD()).OnComplete([node] {
        if (node) node->SetActive(false);
    });
}

void ZUIWinTarot::OnCardClicked(int index) {
    // One card at a time: while a copy is out, the spread takes no card.
    if (copy_) return;
    engine::Spawn(this, GetFront(index));
}

void ZUIWinTarot::OnPutBack() {
    if (!copy_) return;
    engine::Spawn(this, PutBack());
}

void ZUIWinTarot::DivineWithCoins() {
    if (!copy_) return;
    engine::Spawn(this, CoinAnswer());
}

// Turns the copy over in two halves of 0.5 TD each, swapping faces at 90 degrees, where the card
// is edge-on. The jump from 90 to -90 is hidden for the same reason, and lets the new face end at
// 0 instead of mirrored at 180.
engine::Task<void> ZUIWinTarot::HalfTurns(engine::Ref<engine::Node> copy, bool toFront) {
    Play("flipcard_1");
    auto first = engine::TweenLocalRotation(*copy, engine::Vec3{0, 90, 0}, 0.5f * TD()).SetEase(engine::Ease::InQuad);
    co_await first;
    if (!copy) co_return;
    Part(*copy, "Back")->SetActive(!toFront);
    Part(*copy, "Front")->SetActive(toFront);
    copy->SetLocalEulerAngles({0, -90, 0});
    auto second = engine::TweenLocalRotation(*copy, engine::Vec3{0, 0, 0}, 0.5f * TD());
    co_await second;
}

engine::Task<void> ZUIWinTarot::GetFront(int index) {
    engine::Ref<ZUIWinTarot> self(this);
    moxly::ZBlockGuard block;
    auto& cards = Set(TransCards, "TransCards");
    if (index < 0 || index >= cards.ChildCount()) co_return;
    cardIndex = index;
    auto card = cards.Child(index);
    auto copy = engine::SceneFile::Instantiate(*card, &Set(TransCardRef, "TransCardRef"));
    copy->SetAsFirstSibling();
    copy_ = copy;
    card->SetActive(false);
    // The copy brings the card's face buttons with it. They are removed, since the card at the
    // centre is handled through BtnPutBack and BtnCoin.
    for (const char* face : {"Front", "Back"}) {
        if (auto b = Part(*copy, face)->GetComponent<engine::Button>()) {
            b->SetEnabled(false);
            b->Destroy();
        }
    }
    // Not awaited itself: the rotation below runs equally long, so waiting for that one covers
    // both.
    engine::TweenLocalPosition(*copy, {0, 0, 0}, 2 * TD());
    Play("flipcard_2");
    auto turn = engine::TweenRotation(*copy, engine::Quat::Identity(), 2 * TD());
    co_await turn;
    if (!self || !copy) co_return;
    // An answered card was copied face up and needs no turn. An unanswered one is turned over, and
    // the coin button joins it when at least one coin is left.
    if (!IsAnswered(index)) {
        if (ZMgrData::Instance().Temp.TarotCount > 0) {
            BtnCoin->GetNode().SetActive(true);
            auto group = BtnCoin->GetNode().GetComponent<engine::CanvasGroup>();
            // A fade-out left over from FadeOutCoinButton would pull the alpha back to 0 and
            // switch the button off at its end, so it is stopped before the fade-in starts.
            engine::Tweens::Kill(group.Get());
            group->alpha = 0;
            engine::TweenAlpha(*group, 1, TD());
        }
        co_await HalfTurns(copy, true);
        if (!self || !copy) co_return;
    }
    BtnPutBack->GetNode().SetActive(true);
}

engine::Task<void> ZUIWinTarot::PutBack() {
    engine::Ref<ZUIWinTarot> self(this);
    BtnPutBack->GetNode().SetActive(false);
    // Kept in a local because OnDeactivated can clear copy_ during the waits below.
    engine::Ref<engine::Node> copy = copy_;
    moxly::ZBlockGuard block;
    // An unanswered card goes back face down. An answered one skips the turn, as its card in the
    // spread lies face up too.
    if (!IsAnswered(cardIndex)) {
        FadeOutCoinButton();
        co_await HalfTurns(copy, false);
        if (!self || !copy) co_return;
    }
    auto card = Set(TransCards, "TransCards").Child(cardIndex);
    engine::TweenPosition(*copy, card->Position(), TD());
    auto turn = engine::TweenRotation(*copy, card->Rotation(), TD());
    co_await turn;
    if (!self) co_return;
    if (copy) copy->Destroy();
    // Cleared only while it still names this copy, so that a different one is not forgotten. An
    // empty copy_ is what lets OnCardClicked accept the next card.
    if (copy_ == copy) copy_ = {};
    card->SetActive(true);
}

engine::Task<void> ZUIWinTarot::CoinAnswer() {
    engine::Ref<ZUIWinTarot> self(this);
    Play(SoundClick);
    moxly::ZBlockGuard block;
    // The record and the save first: a card the tables lack spends no coin.
    const cfg::Tarot& record = TakenRecord();
    auto& persist = *ZMgrData::Instance().Persist;
    auto& page = Set(CGroupCoinPage, "CGroupCoinPage");
    auto& result = Set(CGroupCoinResult, "CGroupCoinResult");
    auto& ani = Set(ImgCoinAni, "ImgCoinAni");
    auto& coin1 = Set(ImgCoin1, "ImgCoin1");
    auto& coin2 = Set(ImgCoin2, "ImgCoin2");
    // The coins' start and end points and the sprites are also looked up before the count drops,
    // so a scene lacking one of them costs no coin.
    auto ref1 = Part(result.GetNode(), "Coin1Ref"), ref2 = Part(result.GetNode(), "Coin2Ref");
    auto end1 = Part(result.GetNode(), "Coin1Ref2"), end2 = Part(result.GetNode(), "Coin2Ref2");
    auto [face1, face2] = CoinFaces(record.Answer);
    if (CoinSprites.size() < 2) throw engine::NullReferenceError("ZUIWinTarot needs two CoinSprites");

    FadeOutCoinButton();
    auto& temp = ZMgrData::Instance().Temp;
    temp.TarotCount -= 1;
    RefreshTarotNum();
    page.alpha = 0;
    ani.GetNode().SetActive(false);
    result.GetNode().SetActive(false);
    page.GetNode().SetActive(true);
    TextAt(page.GetNode(), "Question").SetText(record.Question);
    auto fadeIn = engine::TweenAlpha(page, 1, TD());
    co_await fadeIn;
    if (!self) co_return;
    ani.SetColor({1, 1, 1, 1});
    ani.GetNode().SetActive(true);
    Play("coindrop_1");
    co_await engine::Delay(1.0);
    if (!self) co_return;

    // From here IsAnswered holds for this card, so PutBack leaves it face up and GetFront no
    // longer offers the coins for it.
    temp.TarotAnswered.Add(record.ID);
    // A clue already owned is neither marked new again nor announced, for instance when two cards
    // lead to the same ClueID.
    if (!persist.ClueSet.Contains(record.ClueID)) {
        persist.ClueSetNew.Add(record.ClueID);
        persist.ClueSet.Add(record.ClueID);
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MainClueRefresh{});
    }
    // The coins are placed at their start points and given their faces while the result is still
    // hidden, so the fade-in does not show them where an earlier reading left them.
    result.alpha = 0;
    coin1.GetNode().SetPosition(ref1->Position());
    coin1.GetNode().SetRotation(ref1->Rotation());
    coin1.SetSprite(CoinSprites[static_cast<std::size_t>(face1)]);
    coin2.GetNode().SetPosition(ref2->Position());
    coin2.GetNode().SetRotation(ref2->Rotation());
    coin2.SetSprite(CoinSprites[static_cast<std::size_t>(face2)]);
    result.GetNode().SetActive(true);
    engine::TweenAlpha(ani, 0, TD());
    auto shown = engine::TweenAlpha(result, 1, TD());
    co_await shown;
    if (!self) co_return;
    ani.GetNode().SetActive(false);
    engine::TweenPosition(coin1.GetNode(), end1->Position(), TD());
    engine::TweenRotation(coin1.GetNode(), end1->Rotation(), TD());
    engine::TweenPosition(coin2.GetNode(), end2->Position(), TD());
    auto landed = engine::TweenRotation(coin2.GetNode(), end2->Rotation(), TD());
    // The four coin tweens share one duration, so waiting for the last covers them together.
    co_await landed;
    if (!self) co_return;
    // Turns the answered card face up in the spread, though it stays hidden while its copy is out.
    // The copy is not repainted here; its answer waits for CloseCoinPage.
    RefreshCards();
}

void ZUIWinTarot::CloseCoinPage() {
    Play(SoundCancel);
    // Shared between the two nested callbacks, because the block has to outlast this function. The
    // last tween closes it; on an early return it is released when the callback holding it is
    // destroyed.
    auto block = std::make_shared<moxly::ZBlockGuard>();
    auto& page = Set(CGroupCoinPage, "CGroupCoinPage");
    engine::WeakRef<ZUIWinTarot> weak(this);
    engine::Ref<engine::Node> pageNode(&page.GetNode());
    engine::TweenAlpha(page, 0, TD()).OnComplete([weak, block, pageNode] {
        auto w = weak.Lock();
        if (!w) return;
        if (pageNode) pageNode->SetActive(false);
        // The answer shows on the card still out; without one there is nothing to reveal.
        if (!w->copy_) return;
        auto answer = Part(*w->copy_, "Front/Answer");
        auto text = answer->GetComponent<engine::Text>();
        if (!text) throw engine::NullReferenceError("ZUIWinTarot: the card's answer has no text");
        // The answer starts transparent at 1.5 times its size, then fades in while shrinking to 1.
        // The start values are set before the node is switched on, so the finished text does not
        // flash up first.
        text->SetAlpha(0);
        answer->SetLocalScale({1.5f, 1.5f, 1.5f});
        answer->SetActive(true);
        Play("put");
        engine::TweenAlpha(*text, 1, TD());
        engine::TweenLocalScale(*answer, 1.0f, TD()).OnComplete([block] { block->Close(); });
    });
}

void ZUIWinTarot::OpenSpanPage() {
    auto& span = Set(BtnSpan, "BtnSpan");
    auto& page = Set(BtnSpanPage, "BtnSpanPage");
    span.GetNode().SetActive(false);
    page.GetNode().SetActive(true);
    auto pic = Part(page.GetNode(), "Pic");
    // Placed at PicHiddenX, -750, before the slide to 0, so that each opening starts from the same
    // place wherever the picture was.
    pic->SetAnchoredPosition({PicHiddenX, 0});
    auto block = std::make_shared<moxly::ZBlockGuard>();
    engine::TweenAnchoredX(*pic, 0, TD()).OnComplete([block] { block->Close(); });
}

void ZUIWinTarot::CloseSpanPage() {
    auto& span = Set(BtnSpan, "BtnSpan");
    auto& page = Set(BtnSpanPage, "BtnSpanPage");
    span.GetNode().SetActive(true);
    auto pic = Part(page.GetNode(), "Pic");
    auto block = std::make_shared<moxly::ZBlockGuard>();
    engine::Ref<engine::Node> pageNode(&page.GetNode());
    // The page stays active until the picture is back at -750, since switching it off earlier
    // would cut the slide short. The button that reopens it is already visible, but the block
    // holds off input until then.
    engine::TweenAnchoredX(*pic, PicHiddenX, TD()).OnComplete([block, pageNode] {
        if (pageNode) pageNode->SetActive(false);
        block->Close();
    });
}

}  // namespace game
