#include "moxly/data/ZDataMeta.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(moxly::ZDataMeta, 0);
