#pragma once

#include <functional>
#include <vector>

#include "engine/ui/EventTriggerType.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// One entry of a pointer-event trigger: an event kind and the callbacks it runs, in order.
struct EventTriggerEntry {
    using Callback = std::function<void(PointerEventData&)>;

    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<Callback> callback;
};

}  // namespace engine
