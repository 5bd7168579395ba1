#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The book of products: six to a page on two pages, the visitor's request and the way to the
// making bench. While a visitor waits for a product not yet made it has no back button;
// closing it once the product is made hands the product over.
class ZUIWinMagicBook : public moxly::ZUIWin {
public:
    static constexpr int PageSize = 6;
    static constexpr int PageCount = 2;
    static constexpr const char* NoRequest = "尚未获取到需求";

    void Init() override;
    void Fields(engine::FieldVisitor& v) override;
    void OnRestoreFocus() override;

    int PageIndex() const { return pageIndex; }

protected:
    void OnActivated() override;
    void OnStarted() override;
    void OnHideOver() override;

private:
    void RefreshPage(int offset);
    void RefreshBack();

    engine::Ref<engine::Node> TransList;
    engine::Ref<engine::Button> BtnNext;
    engine::Ref<engine::Button> BtnPrev;
    int pageIndex = 0;

    engine::Ref<engine::Node> btnBack_;
    engine::Ref<engine::Text> request_;
};

}  // namespace game
