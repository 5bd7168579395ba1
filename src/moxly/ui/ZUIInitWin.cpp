/*
 * Runs once at creation: gathers the windows, registers them in a single call, then shows the
 * first one if it is set.
 */
#include "moxly/ui/ZUIInitWin.h"

#include "engine/core/Log.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(moxly::ZUIInitWin, engine::ExecutionOrder::WindowRegistration);

namespace moxly {

void ZUIInitWin::Fields(engine::FieldVisitor& v) {
    v.Field("FirstShow", FirstShow);
    v.Field("ExtraWins", ExtraWins);
}

void ZUIInitWin::OnCreated() {
    auto wins = GetNode().GetComponentsInChildren<ZUIWin>(true);
    wins.insert(wins.end(), ExtraWins.begin(), ExtraWins.end());
    ZMgrUI::Instance().InitWin(wins);
    // Must follow InitWin, because the manager only logs an error for a window it has not
    // registered.
    if (FirstShow) ZMgrUI::Instance().WinShow<ZUIWin>(FirstShow);
    engine::Log::Info("UIWin init over");
}

}  // namespace moxly
