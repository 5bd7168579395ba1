#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWin.h"

namespace moxly {

// The one modal notice: a text, a confirm button and an optional cancel button, filled from
// the window manager's pending request when it opens.
class ZUIWinMsgBox : public ZUIWin {
public:
    engine::Ref<engine::Text> TextMsg;
    engine::Ref<engine::Button> BtnCancel;
    engine::Ref<engine::Button> BtnConfirm;

    void Init() override;
    void Fields(engine::FieldVisitor& v) override;
    // Shows the pending request again (the box was already open when a new one came).
    void Refresh();

protected:
    void OnActivated() override;

private:
    void OnCancel();
    void OnConfirm();
};

}  // namespace moxly
