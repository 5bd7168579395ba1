/*
 * Registers the mask component by name with default execution order.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::RectMask2D, engine::ExecutionOrder::Default);
