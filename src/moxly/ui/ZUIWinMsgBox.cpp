#include "moxly/ui/ZUIWinMsgBox.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(moxly::ZUIWinMsgBox, engine::ExecutionOrder::Windows);

namespace moxly {

namespace {

engine::Ref<engine::Text> CaptionOf(const engine::Ref<engine::Button>& b) {
    if (!b) return {};
    return b->GetNode().GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void ZUIWinMsgBox::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("TextMsg", TextMsg);
    v.Field("BtnCancel", BtnCancel);
    v.Field("BtnConfirm", BtnConfirm);
}

void ZUIWinMsgBox::Init() {
    // The box reports failures: its buttons make no sound of their own.
    if (BtnCancel) {
        BtnCancel->onClick.RemoveAllListeners();
        WireButton(BtnCancel, &ZUIWinMsgBox::OnCancel, NoSound);
    }
    if (BtnConfirm) {
        BtnConfirm->onClick.RemoveAllListeners();
        WireButton(BtnConfirm, &ZUIWinMsgBox::OnConfirm, NoSound);
    }
}

void ZUIWinMsgBox::OnActivated() { Refresh(); }

void ZUIWinMsgBox::Refresh() {
    const auto& msg = ZMgrUI::Instance().MsgData();
    if (!msg) return;  // opened without a request: nothing to show
    if (msg->StrConfirm) {
        if (auto cap = CaptionOf(BtnConfirm)) cap->SetText(*msg->StrConfirm);
    }
    if (msg->StrCancel) {
        if (auto cap = CaptionOf(BtnCancel)) cap->SetText(*msg->StrCancel);
    }
    if (TextMsg) {
        // Failure reports carry arbitrary text: show it as written, never as markup.
        TextMsg->SetRichText(false);
        TextMsg->SetText(msg->Content.value_or(""));
    }
    if (BtnCancel) BtnCancel->GetNode().SetActive(!msg->NoCancel);
}

void ZUIWinMsgBox::OnCancel() {
    ZMgrUI::Instance().WinHide<ZUIWinMsgBox>();
    ZMgrUI::Instance().MsgClear();
}

void ZUIWinMsgBox::OnConfirm() {
    ZMgrUI::Instance().WinHide<ZUIWinMsgBox>();
    // Copy the action first: it may make a new request.
    std::function<void()> cb;
    if (const auto& msg = ZMgrUI::Instance().MsgData()) cb = msg->CBConfirm;
    if (cb) cb();
    ZMgrUI::Instance().MsgClear();
}

}  // namespace moxly
