/*
 * Registers the component and passes its flag, hand-set sizes and priority to the field visitor by
 * name.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::LayoutElement, engine::ExecutionOrder::Default);

namespace engine {

void LayoutElement::Fields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout);
    // Sizes are handed over as they stand, so -1 is visited like any other value.
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
    v.Field("layoutPriority", layoutPriority);
}

}  // namespace engine
