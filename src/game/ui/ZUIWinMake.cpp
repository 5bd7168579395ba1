/*
 * Runs a drag-and-drop crafting bench whose whole state sits in scene images: a node's name is an
 * item id, and whether it is shown says whether the item is there. Pointer triggers keep
 * TransHovering up to date, which OnFrame reads for the hover label and EndItemDrag reads to find
 * the slot under a drop. Drags, slot clears and finished combines change those images first and
 * then call RefreshList, which works out from them what the grid may still offer. Combine checks
 * the two slots against the requested product and shows the result, which blocks further drags and
 * combines until ClearData hides it.
 */
#include "game/ui/ZUIWinMake.h"

#include <charconv>
#include <memory>
#include <stdexcept>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WeakRef.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIItemIcon.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ZHelper.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinMake, engine::ExecutionOrder::Windows);

namespace game {

namespace {

constexpr float AlertHold = 2.0f;

// Turns an unset scene reference into an error that names the field, where a plain dereference
// would not say which one is missing.
template <class T>
T& Field(const engine::Ref<T>& r, const char* field) {
    if (!r) throw engine::NullReferenceError(std::string("ZUIWinMake has no ") + field);
    return *r;
}

// The image on child 0 of a node: a cell's icon, a slot's material, the combine button's product.
engine::Image& ImageOnChild0(const engine::Node& node) {
    auto child = node.Child(0);
    auto img = child ? child->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
    if (!img) throw engine::NullReferenceError("ZUIWinMake: " + node.Path() + " has no image on its child 0");
    return *img;
}

// Item identity travels as an object name.
std::int32_t ItemId(const engine::Node& node) {
    // The whole name must be a number that fits 32 bits: "12" gives 12, while "12a" stops at the
    // "a" and throws, as do an empty name and one too large.
    const std::string& name = node.Name();
    std::int32_t id = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) {
        throw std::invalid_argument("ZUIWinMake: " + node.Path() + " holds no item id");
    }
    return id;
}

// The name alone is not enough, because an emptied slot or a finished drag only hides its image
// and leaves the last item's id on it.
bool Holds(const engine::Image& img, const std::string& name) {
    return img.GetNode().ActiveSelf() && img.GetNode().Name() == name;
}

void Play(const char* sound) { moxly::ZMgrAudio::Instance().SoundPlay(sound); }

}  // namespace

void ZUIWinMake::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("RTransWin", RTransWin);
    v.Field("RTransCellList", RTransCellList);
    v.Field("RTransFloating", RTransFloating);
    v.Field("ImgItemDrag", ImgItemDrag);
    v.Field("ETSel1", ETSel1);
    v.Field("ETSel2", ETSel2);
    v.Field("BtnCombine", BtnCombine);
    v.Field("CGroupAlert", CGroupAlert);
}

void ZUIWinMake::Init() {
    WireBackButton(FindChild<engine::Button>("BtnBack"));
    WireButton<ZUIWinMake>(FindChild<engine::Button>("BtnSettings"),
                           [](ZUIWinMake&) { ZWinByName::Show("ZUIWinSettings"); });
    // NoSound, because Combine plays the click itself, and only when no product has been made yet.
    WireButton(BtnCombine, &ZUIWinMake::Combine, NoSound);

    engine::WeakRef<ZUIWinMake> weak(this);
    // Wraps a handler so that it holds the window weakly: an event that arrives after the window
    // is gone does nothing.
    auto entry = [weak](engine::EventTriggerType type, std::function<void(ZUIWinMake&)> fn) {
        return moxly::ZHelper::EventEntry(type, [weak, fn](engine::PointerEventData&) {
            if (auto w = weak.Lock()) fn(*w);
        });
    };
    auto& cells = Field(RTransCellList, "RTransCellList");
    for (int j = 0; j < cells.ChildCount(); ++j) {
        auto trigger = cells.Child(j)->GetComponent<engine::EventTrigger>();
        if (!trigger) throw engine::NullReferenceError("ZUIWinMake: the cell " + cells.Child(j)->Path() + " has no event trigger");
        BindItemInfo(*trigger);
        trigger->triggers.push_back(entry(engine::EventTriggerType::BeginDrag, [j](ZUIWinMake& w) { w.BeginItemDrag(j); }));
        trigger->triggers.push_back(entry(engine::EventTriggerType::EndDrag, [](ZUIWinMake& w) { w.EndItemDrag(); }));
    }
    for (int k : {1, 2}) {
        auto& slot = Field(k == 1 ? ETSel1 : ETSel2, k == 1 ? "ETSel1" : "ETSel2");
        BindItemInfo(slot);
        slot.triggers.push_back(entry(engine::EventTriggerType::PointerDown, [k](ZUIWinMake& w) { w.ClearSlot(k); }));
    }
    auto& bus = moxly::ZMgrEvent::Instance();
    bus.Regist<ZEStruct::MakeClear>(moxly::ZEventHandler::Of(this, &ZUIWinMake::ClearData));
    // Answers the event with IsMade; a window that no longer exists counts as not made.
    bus.Regist<ZEStruct::MakeIsOver>(moxly::ZEventHandler::From([weak] {
        auto w = weak.Lock();
        return w && w->IsMade();
    }));
}

// Records the cell or slot under the pointer, not its image. Cells and slots share this, so the
// hover label works on both and a drop can be matched to a slot.
void ZUIWinMake::BindItemInfo(engine::EventTrigger& tmpET) {
    engine::WeakRef<ZUIWinMake> weak(this);
    engine::WeakRef<engine::Node> node(&tmpET.GetNode());
    tmpET.triggers.push_back(
        moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerEnter, [weak, node](engine::PointerEventData&) {
            if (auto w = weak.Lock()) w->TransHovering = node.Lock();
        }));
    tmpET.triggers.push_back(
        moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerExit, [weak, node](engine::PointerEventData&) {
            auto w = weak.Lock();
            // Clears only if this node is still the hovered one. If the pointer enters B before
            // the exit of A is reported, TransHovering is already B and must stay.
            if (w && w->TransHovering && w->TransHovering == node.Lock()) w->TransHovering = {};
        }));
}

bool ZUIWinMake::IsMade() const {
    return ImageOnChild0(Field(BtnCombine, "BtnCombine").GetNode()).GetNode().ActiveSelf();
}

// A k other than 1 means slot 2, so callers must pass 1 or 2.
engine::Image& ZUIWinMake::SlotImage(int k) const {
    return ImageOnChild0(Field(k == 1 ? ETSel1 : ETSel2, k == 1 ? "ETSel1" : "ETSel2").GetNode());
}

void ZUIWinMake::OnActivated() { RefreshList(); }

void ZUIWinMake::RefreshList() {
    const auto& rows = ZMgrData::Instance().Config->TbItem.DataList();
    auto& cells = Field(RTransCellList, "RTransCellList");
    auto& drag = Field(ImgItemDrag, "ImgItemDrag");
    engine::Image& slot1 = SlotImage(1);
    engine::Image& slot2 = SlotImage(2);
    for (int i = 0; i < cells.ChildCount(); ++i) {
        engine::Image& icon = ImageOnChild0(*cells.Child(i));
        // Cell i stands for row i of the table, and BeginItemDrag relies on the same mapping. With
        // 12 cells and 10 rows, cells 10 and 11 are hidden.
        bool shown = static_cast<std::size_t>(i) < rows.size();
        icon.GetNode().SetActive(shown);
        if (!shown) continue;
        const cfg::Item& row = *rows[static_cast<std::size_t>(i)];
        std::string name = std::to_string(row.ID);
        icon.GetNode().SetName(name);
        ZUIItemIcon::Show(icon, row.Icon);
        // An item being dragged or lying in a slot leaves the grid, so each item is in one place
        // at a time.
        if (Holds(drag, name) || Holds(slot1, name) || Holds(slot2, name)) icon.GetNode().SetActive(false);
    }
}

bool ZUIWinMake::PointerLocal(engine::Vec2& local) const {
    local = {0, 0};
    auto cam = engine::Camera::Main();
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        Field(RTransWin, "RTransWin"), engine::Input::Current().PointerPosition(), cam.Get(), local);
}

void ZUIWinMake::OnFrame() {
    auto& drag = Field(ImgItemDrag, "ImgItemDrag");
    bool dragging = drag.GetNode().ActiveSelf();
    auto hovered = TransHovering && TransHovering->ChildCount() > 0 ? TransHovering->Child(0) : engine::Ref<engine::Node>();
    // Child 0 of a hovered cell or slot carries the item id as its name. When it is hidden there
    // is no item to name, and its name may be stale, so the label is hidden too.
    if (hovered && hovered->ActiveSelf() && !dragging) {
        engine::Vec2 local;
        PointerLocal(local);
        const cfg::Item& row = ZMgrData::Instance().Config->TbItem.Get(ItemId(*hovered));
        auto& label = Field(RTransFloating, "RTransFloating");
        auto text = label.GetComponentInChildren<engine::Text>(true);
        if (!text) throw engine::NullReferenceError("ZUIWinMake: the hover label has no text");
        text->SetText(row.Name);
        label.SetAnchoredPosition(local);
        label.SetActive(true);
    } else {
        HideFloating();
    }
    if (dragging) {
        engine::Vec2 local;
        PointerLocal(local);
        drag.GetNode().SetAnchoredPosition(local);
    }
}

void ZUIWinMake::HideFloating() { Field(RTransFloating, "RTransFloating").SetActive(false); }

void ZUIWinMake::BeginItemDrag(int j) {
    if (IsMade()) return;
    const auto& rows = ZMgrData::Instance().Config->TbItem.DataList();
    if (j < 0 || static_cast<std::size_t>(j) >= rows.size()) return;
    const cfg::Item& row = *rows[static_cast<std::size_t>(j)];
    auto& drag = Field(ImgItemDrag, "ImgItemDrag");
    drag.GetNode().SetName(std::to_string(row.ID));
    ZUIItemIcon::Show(drag, row.Icon);
    drag.GetNode().SetActive(true);
    // Must follow the showing of the drag image, since RefreshList hides the picked cell only if
    // that image is active and bears its id.
    RefreshList();
}

void ZUIWinMake::EndItemDrag() {
    auto& drag = Field(ImgItemDrag, "ImgItemDrag");
    // The end-drag event also comes when BeginItemDrag refused to start, and then there is nothing
    // to drop.
    if (!drag.GetNode().ActiveSelf()) return;
    int k = 0;
    if (TransHovering && ETSel1 && TransHovering == engine::Ref<engine::Node>(&ETSel1->GetNode())) k = 1;
    else if (TransHovering && ETSel2 && TransHovering == engine::Ref<engine::Node>(&ETSel2->GetNode())) k = 2;
    if (k != 0) {
        Play("put");
        engine::Image& slot = SlotImage(k);
        // Overwriting the name is enough to replace a filled slot. If slot 1 held 3 and 7 is
        // dropped on it, the refresh below hides 7 in the grid and shows 3 again.
        slot.GetNode().SetName(drag.GetNode().Name());
        slot.SetSprite(drag.GetSprite());
        slot.SetNativeSize();
        slot.GetNode().SetActive(true);
    }
    // Hidden before the refresh, so that an item dropped outside both slots reappears in its cell.
    drag.GetNode().SetActive(false);
    RefreshList();
}

void ZUIWinMake::ClearSlot(int k) {
    engine::Image& slot = SlotImage(k);
    // Pressing an empty slot stays silent.
    if (slot.GetNode().ActiveSelf()) Play(SoundCancel);
    slot.GetNode().SetActive(false);
    RefreshList();
}

void ZUIWinMake::Combine() {
    if (IsMade()) return;
    Play(SoundClick);
    const auto& temp = ZMgrData::Instance().Temp;
    // A ProductID of 0 means that no product is requested, so this is tested before the slots are
    // looked at.
    if (temp.ProductID == 0) {
        ShowAlert(NoRequestAlert);
        return;
    }
    engine::Image& slot1 = SlotImage(1);
    engine::Image& slot2 = SlotImage(2);
    if (!slot1.GetNode().ActiveSelf() || !slot2.GetNode().ActiveSelf()) return;
    std::int32_t a = ItemId(slot1.GetNode());
    std::int32_t b = ItemId(slot2.GetNode());
    const cfg::Product& product = ZMgrData::Instance().Config->TbProduct.Get(temp.ProductID);
    if (product.Materials.size() < 2) {
        throw std::out_of_range("ZUIWinMake: product " + std::to_string(product.ID) + " names fewer than two materials");
    }
    const auto m0 = product.Materials[0];
    const auto m1 = product.Materials[1];
    // The order of the slots does not matter: for materials 3 and 5, both 3 with 5 and 5 with 3
    // pass, while 3 with 4 raises the alert and leaves the slots filled.
    if (!((a == m0 && b == m1) || (b == m0 && a == m1))) {
        ShowAlert(WrongPairAlert);
        return;
    }
    // The bracket travels with slot 2's move; a move dropped without completing closes it too.
    auto block = std::make_shared<moxly::ZBlockGuard>();
    float td = moxly::ZMgrUI::Instance().TweenDuration;
    engine::Vec3 target = BtnCombine->GetNode().Position();
    // Copied because the callback runs after Combine has returned.
    std::string icon = product.Icon;
    engine::WeakRef<ZUIWinMake> weak(this);
    engine::TweenPosition(slot1.GetNode(), target, td);
    engine::TweenPosition(slot2.GetNode(), target, td).OnComplete([weak, block, icon] {
        auto w = weak.Lock();
        if (!w) return;
        Play("magic");
        for (int k : {1, 2}) {
            engine::Image& slot = w->SlotImage(k);
            // The move left the image on the combine button. It goes back to its slot's origin
            // here, or the next item put in this slot would appear at the button.
            slot.GetNode().SetLocalPosition({0, 0, 0});
            slot.GetNode().SetActive(false);
        }
        engine::Image& made = ImageOnChild0(w->BtnCombine->GetNode());
        ZUIItemIcon::Show(made, icon);
        made.GetNode().SetActive(true);
        block->Close();
        // Both slots are hidden by now, so the two materials show in the grid again.
        w->RefreshList();
        auto& ensure = ZMgrData::Instance().Temp.ProductEnsure;
        // Only a value of 1 flips to -1; other values stay. This comes before the dispatch, so
        // handlers of MakeAlertRefresh read the new value.
        if (ensure == 1) ensure = -1;
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MakeAlertRefresh{});
    });
}

void ZUIWinMake::ShowAlert(const std::string& str) {
    auto& group = Field(CGroupAlert, "CGroupAlert");
    auto text = group.GetNode().GetComponentInChildren<engine::Text>(true);
    if (!text) throw engine::NullReferenceError("ZUIWinMake: the alert has no text");
    text->SetText(str);
    // Stops an alert that is still running, whose fade and final hide would otherwise cut the new
    // one short. With a TweenDuration of 0.5 the new alert lasts 0.5 + 2 + 0.5 = 3.
    engine::Tweens::Kill(&group);
    group.alpha = 0;
    group.GetNode().SetActive(true);
    float td = moxly::ZMgrUI::Instance().TweenDuration;
    engine::WeakRef<engine::CanvasGroup> weak(&group);
    engine::Sequence::Create(&group)
        .Append(engine::TweenAlpha(group, 1, td))
        .AppendInterval(AlertHold)
        .Append(engine::TweenAlpha(group, 0, td))
        .AppendCallback([weak] {
            if (auto g = weak.Lock()) g->GetNode().SetActive(false);
        });
}

// Hiding the product makes IsMade false, which allows drags and combining again. The ids left on
// the hidden images do no harm, as Holds ignores them. The grid is not rebuilt here but by the
// next RefreshList, such as that of OnActivated.
void ZUIWinMake::ClearData() {
    HideFloating();
    SlotImage(1).GetNode().SetActive(false);
    SlotImage(2).GetNode().SetActive(false);
    ImageOnChild0(Field(BtnCombine, "BtnCombine").GetNode()).GetNode().SetActive(false);
    Field(CGroupAlert, "CGroupAlert").GetNode().SetActive(false);
}

}  // namespace game
