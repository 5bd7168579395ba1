#include "engine/ui/LayoutElement.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::LayoutElement, 0);
