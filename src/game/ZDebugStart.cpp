/*
 * Answers the FirstEnter event by installing a fresh save record and naming its own BlockPath
 * field as the block to open.
 */
#include "game/ZDebugStart.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/ZEventHandler.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"

// Registers its handler before the game manager (order 0) does.
ENGINE_REGISTER_COMPONENT(game::ZDebugStart, engine::ExecutionOrder::WindowRegistration);

namespace game {

void ZDebugStart::Fields(engine::FieldVisitor& v) { v.Field("BlockPath", BlockPath); }

void ZDebugStart::OnCreated() {
    engine::Ref<ZDebugStart> self(this);
    moxly::ZMgrEvent::Instance().Regist<ZEStruct::FirstEnter>(moxly::ZEventHandler::From([self] {
        // The handler may still be registered after the component is gone; it then does nothing.
        if (!self) return;
        // Replaces any earlier record, so no progress carries over into this start.
        ZMgrData::Instance().Persist = ZDataPersist{};
        moxly::ZMgrDialogue::Instance().BlockPathToOpen = self->BlockPath;
    }));
}

}  // namespace game
