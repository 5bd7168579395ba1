/*
 * Registers the two components of the test scene, with their execution orders.
 */
#include "DataTestScene.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(WinFirst, engine::ExecutionOrder::Windows);
ENGINE_REGISTER_COMPONENT(FirstEnterShows, engine::ExecutionOrder::Default);
