/*
 * Shows the product table page by page and takes part in the hand-over to the visitor. RefreshPage
 * is the one place that fills the slots and switches the page buttons. The sign of the shared
 * ProductEnsure steers the rest: above 0 the back button is hidden, at 0 or below it is shown, and
 * below 0 closing the book sends MainSubmit, which ZUIWinMain answers by presenting the product.
 */
#include "game/ui/ZUIWinMagicBook.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIItemIcon.h"
#include "game/ui/ZUIWinMake.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinMagicBook, engine::ExecutionOrder::Windows);

namespace game {

namespace {

constexpr const char* MakingTip = "Start/11004";
constexpr const char* PageSound = "bookpage";

bool IsBlank(const std::optional<std::string>& s) {
    // Missing, empty and whitespace-only text all count as blank. The unsigned char parameter
    // matters for UTF-8 text, as isspace must not be given negative values.
    return !s || std::all_of(s->begin(), s->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void ZUIWinMagicBook::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("TransList", TransList);
    v.Field("BtnNext", BtnNext);
    v.Field("BtnPrev", BtnPrev);
}

void ZUIWinMagicBook::Init() {
    btnBack_ = FindChild("BtnBack");
    request_ = FindChild<engine::Text>("Request/Text");
    WireBackButton(FindChild<engine::Button>("BtnBack"));
    WireButton<ZUIWinMagicBook>(FindChild<engine::Button>("BtnSettings"),
                                [](ZUIWinMagicBook&) { ZWinByName::Show("ZUIWinSettings"); });
    WireButton<ZUIWinMagicBook>(FindChild<engine::Button>("BtnMake"),
                                [](ZUIWinMagicBook&) { moxly::ZMgrUI::Instance().WinShow<ZUIWinMake>(); });
    WireHover<ZUIWinMagicBook>(FindChild("BtnMake"));
    WireButton<ZUIWinMagicBook>(BtnNext, [](ZUIWinMagicBook& w) { w.RefreshPage(1); }, PageSound);
    WireButton<ZUIWinMagicBook>(BtnPrev, [](ZUIWinMagicBook& w) { w.RefreshPage(-1); }, PageSound);
}

void ZUIWinMagicBook::OnActivated() {
    // Names its block, so a different tip on screen stays open.
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::DTipsHide{MakingTip});
    RefreshBack();
    const auto& info = ZMgrData::Instance().Temp.ProductInfo;
    request_->SetText(IsBlank(info) ? std::string(NoRequest) : *info);
}

void ZUIWinMagicBook::OnStarted() {
    pageIndex = 0;
    RefreshPage(0);
}

// ProductEnsure may have changed while another window was in front, so the back button is decided
// again.
void ZUIWinMagicBook::OnRestoreFocus() { RefreshBack(); }

void ZUIWinMagicBook::RefreshBack() { btnBack_->SetActive(ZMgrData::Instance().Temp.ProductEnsure <= 0); }

void ZUIWinMagicBook::RefreshPage(int offset) {
    // Clamping keeps the index at 0 or 1 whatever the offset; an offset of 0 just redraws the
    // page.
    pageIndex = std::clamp(pageIndex + offset, 0, PageCount - 1);
    // These two tests fit exactly two pages. With a larger PageCount the middle pages would need
    // both buttons.
    BtnNext->GetNode().SetActive(pageIndex == 0);
    BtnPrev->GetNode().SetActive(pageIndex == 1);
    const auto& rows = ZMgrData::Instance().Config->TbProduct.DataList();
    // Checked before the loop, as the list is dereferenced for its child count.
    if (!TransList) throw engine::NullReferenceError("ZUIWinMagicBook has no TransList");
    for (int k = 0; k < TransList->ChildCount(); ++k) {
        auto slot = TransList->Child(k);
        // On page 1 slot 0 shows row 0 + 6 * 1 = 6. With 8 rows, slots 0 and 1 show rows 6 and 7
        // and the others are hidden.
        std::size_t row = static_cast<std::size_t>(k + PageSize * pageIndex);
        bool shown = row < rows.size();
        slot->SetActive(shown);
        if (!shown) continue;
        const cfg::Product& p = *rows[row];
        ZUIItemIcon::Show(*FindChild<engine::Image>(*slot, "Icon"), p.IconBook);
        FindChild<engine::Text>(*slot, "Name")->SetText(p.Name);
        FindChild<engine::Text>(*slot, "Usage")->SetText("作用：" + p.Usage);
        FindChild<engine::Text>(*slot, "MatDes")->SetText("材料：" + p.MaterialDescription);
    }
}

void ZUIWinMagicBook::OnHideOver() {
    ZUIWin::OnHideOver();
    auto& temp = ZMgrData::Instance().Temp;
    if (temp.ProductEnsure < 0) {
        // Reset before the event goes out, so the product is handed over once and handlers already
        // see 0.
        temp.ProductEnsure = 0;
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MainSubmit{});
    }
}

}  // namespace game
