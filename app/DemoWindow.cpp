#include "DemoWindow.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(DemoWindow, 1);
