#include "DemoStarter.h"

#include "engine/core/TypeRegistry.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(DemoStarter, 0);

void DemoStarter::OnStarted() {
    if (First && moxly::ZMgrUI::Ins) moxly::ZMgrUI::Ins->WinShow<moxly::ZUIWin>(First);
}
