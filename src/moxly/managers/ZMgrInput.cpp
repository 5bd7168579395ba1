/*
 * Registers the ZMgrInput component with the Managers execution order.
 */
#include "moxly/managers/ZMgrInput.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::ZMgrInput, engine::ExecutionOrder::Managers);
