/*
 * Turns pointer events into calls of the callbacks stored under the matching kind; the overridden
 * handlers all lead into one loop over the entries.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::EventTrigger, engine::ExecutionOrder::Default);

unsigned EventTrigger::HandledPointerEvents() const {
    return kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick | kInitializePotentialDrag |
           kBeginDrag | kDrag | kEndDrag | kDrop | kScroll | kSelect | kDeselect | kSubmit | kPointerMove;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Entries may be appended by a callback; index access keeps that safe.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        // Copied, because a callback that appends an entry may reallocate triggers, and a
        // reference into it would then dangle.
        auto callbacks = triggers[i].callback;
        for (auto& cb : callbacks) {
            if (cb) cb(e);
        }
    }
}


}  // namespace engine
