/*
 * Registers the sprite component at the default execution order and hands its stored state,
 * private fields included, to a visitor.
 */
#include "engine/media/SpriteRenderer.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::SpriteRenderer, engine::ExecutionOrder::Default);

namespace engine {

void SpriteRenderer::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite_);
    v.Field("color", color_);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
    // The material parameters visit themselves under this name.
    material_.Field(v, "materialFloats");
}

}  // namespace engine
