/*
 * Registers the component at the default execution order and stores its tint as its one field.
 */
#include "engine/media/SkeletonRenderTexture.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::SkeletonRenderTexture, engine::ExecutionOrder::Default);

namespace engine {

void SkeletonRenderTexture::Fields(FieldVisitor& v) { v.Field("color", color); }

}  // namespace engine
