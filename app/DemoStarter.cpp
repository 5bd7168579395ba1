/*
 * Shows the window held in First when the component starts, or nothing if it is unset.
 */
#include "DemoStarter.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(DemoStarter, engine::ExecutionOrder::Default);

void DemoStarter::OnStarted() {
    if (First) moxly::ZMgrUI::Instance().WinShow<moxly::ZUIWin>(First);
}
