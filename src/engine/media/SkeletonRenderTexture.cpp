#include "engine/media/SkeletonRenderTexture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::SkeletonRenderTexture, 0);

namespace engine {

void SkeletonRenderTexture::Fields(FieldVisitor& v) { v.Field("color", color); }

}  // namespace engine
