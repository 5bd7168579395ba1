/*
 * Registers the event bus component with the Managers execution order.
 */
#include "moxly/managers/ZMgrEvent.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::ZMgrEvent, engine::ExecutionOrder::Managers);
