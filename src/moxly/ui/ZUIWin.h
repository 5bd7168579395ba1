#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace moxly {

// Base of every screen. Its object carries a canvas group whose alpha is the fade and whose
// interactable flag is the focus; the window manager shows, hides and orders windows.
// Concrete windows register with execution order 1, after the window registration (order -1),
// so a window active at load is registered before its activation hook runs.
class ZUIWin : public engine::Component {
public:
    bool KeepInteractable = false;
    bool IsWidget = false;
    // Fetched by the window manager at registration; not stored.
    engine::Ref<engine::CanvasGroup> CGroup;

    // One-time set-up at registration: find children, wire buttons, register handlers.
    virtual void Init() = 0;
    // Fades in under one input-block bracket (closed when the fade completes).
    virtual void Show();
    // Fades out under one input-block bracket, then deactivates the object.
    virtual void Hide();
    // The window manager gave the focus back to this window.
    virtual void OnRestoreFocus() {}

    void Fields(engine::FieldVisitor& v) override;

protected:
    virtual void OnShowOver() {}
    virtual void OnHideOver() {}

    bool IgnoreTimeScale = false;
    float ShowDelay = 0;
};

}  // namespace moxly
