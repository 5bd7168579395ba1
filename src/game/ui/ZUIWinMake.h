#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The making bench: materials are dragged from the grid into two slots and combined into the
// product the visitor asked for. The bench keeps its state in its scene objects: an image's
// name is the item it holds, a shown slot image is a filled slot, a shown product image is the
// made product.
class ZUIWinMake : public moxly::ZUIWin {
public:
    static constexpr const char* NoRequestAlert = "尚未确定顾客需求";
    static constexpr const char* WrongPairAlert = "材料选错了，请重新选择";

    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

    // The product is made: on until the next ZEStruct::MakeClear.
    bool IsMade() const;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    void ShowAlert(const std::string& str);
    void BindItemInfo(engine::EventTrigger& tmpET);
    void RefreshList();
    void HideFloating();
    void ClearData();
    void Combine();
    void BeginItemDrag(int j);
    void EndItemDrag();
    void ClearSlot(int k);
    engine::Image& SlotImage(int k) const;
    bool PointerLocal(engine::Vec2& local) const;

    engine::Ref<engine::Node> RTransWin;
    engine::Ref<engine::Node> RTransCellList;
    engine::Ref<engine::Node> RTransFloating;
    engine::Ref<engine::Image> ImgItemDrag;
    engine::Ref<engine::EventTrigger> ETSel1;
    engine::Ref<engine::EventTrigger> ETSel2;
    engine::Ref<engine::Button> BtnCombine;
    engine::Ref<engine::CanvasGroup> CGroupAlert;
    engine::Ref<engine::Node> TransHovering;
};

}  // namespace game
