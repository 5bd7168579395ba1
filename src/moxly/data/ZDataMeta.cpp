/*
 * Registers the value-holding component with the engine in the default execution order.
 */
#include "moxly/data/ZDataMeta.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::ZDataMeta, engine::ExecutionOrder::Default);
