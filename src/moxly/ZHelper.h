#pragma once

#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/EventTriggerEntry.h"

namespace moxly {

// Static helpers of the framework.
class ZHelper {
public:
    ZHelper() = delete;

    static constexpr const char* DesStr = "Destroyed";

    // Renames the object "Destroyed" and asks for its destruction (after this frame's updates).
    // An absent or already destroyed object is ignored.
    static void Destroy(engine::Node* obj);
    static void Destroy(const engine::Ref<engine::Node>& obj) { Destroy(obj.Get()); }

    // A new trigger entry of the given kind holding exactly `action`; the caller appends it.
    static engine::EventTriggerEntry EventEntry(engine::EventTriggerType eventID, engine::EventTriggerEntry::Callback action);

    // Depth-first, each node before its children; the child count is read again at every step.
    static void Traverse(engine::Node* parent, const std::function<void(engine::Node&)>& dofunc);
};

}  // namespace moxly
