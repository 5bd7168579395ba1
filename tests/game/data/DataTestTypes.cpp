#include "DataTestScene.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(WinFirst, 1);
ENGINE_REGISTER_COMPONENT(FirstEnterShows, 0);
