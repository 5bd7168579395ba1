/*
 * Finds its widgets by node path in Init and wires two buttons to handlers that report into
 * Status. The typing itself is left to the dialogue base class, which gets the line box, the fast
 * key and the end-of-line hook from here.
 */
#include "DemoWindow.h"

#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Input.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(DemoWindow, engine::ExecutionOrder::Windows);

void DemoWindow::Init() {
    LineBox = FindChild("Dialogue");
    BtnNext = FindChild<engine::Button>("Dialogue/Next");
    ZUIWinDialogue::Init();
    Status = FindChild<engine::Text>("Status");
    WireButton(FindChild<engine::Button>("Button"), &DemoWindow::OnClickMe);
    WireButton(FindChild<engine::Button>("OpenMessage"), &DemoWindow::OnOpenMessage);
    DFast = [] { return engine::Input::Current().IsPressed("DFast"); };
    // The window's own hook, called only by the window: a handle to itself would keep it alive.
    OnLineOver = [this] {
        if (DData) engine::Log::Info("demo: line " + std::to_string(DData->DIndex + 1) + " typed");
    };
}

void DemoWindow::OnClickMe() {
    ++clicks_;
    Status->SetText("Clicked " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times"));
}

void DemoWindow::OnOpenMessage() {
    // The message box may outlast this window, so its callback holds a weak reference; if the
    // window is gone, confirming does nothing.
    engine::WeakRef<DemoWindow> self(this);
    moxly::ZMgrUI::Instance().MsgShow(
        "消息：This is the framework's message box: nothing under it takes a click.",
        [self] {
            if (auto w = self.Lock()) w->Status->SetText("Message confirmed");
        },
        false);
}
