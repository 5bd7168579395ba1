/*
 * Answers from whichever event system is current at the call and keeps no pointer state, so the
 * answer can change between calls.
 */
#include "moxly/ui/StandaloneInputModuleCustom.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

namespace moxly {

ENGINE_REGISTER_COMPONENT(moxly::StandaloneInputModuleCustom, engine::ExecutionOrder::Default);

const engine::PointerEventData* StandaloneInputModuleCustom::GetPointerDataPublic(int id) const {
    auto es = engine::EventSystem::Current();
    return es ? es->GetPointerData(id) : nullptr;
}

}  // namespace moxly
