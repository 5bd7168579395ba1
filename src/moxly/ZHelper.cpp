#include "moxly/ZHelper.h"

namespace moxly {

void ZHelper::Destroy(engine::Node* obj) {
    if (obj == nullptr || obj->IsDestroyPending()) return;
    obj->SetName(DesStr);
    obj->Destroy();
}

engine::EventTriggerEntry ZHelper::EventEntry(engine::EventTriggerType eventID, engine::EventTriggerEntry::Callback action) {
    engine::EventTriggerEntry entry;
    entry.eventID = eventID;
    entry.callback.push_back(std::move(action));
    return entry;
}

void ZHelper::Traverse(engine::Node* parent, const std::function<void(engine::Node&)>& dofunc) {
    if (parent == nullptr || !parent->IsAlive()) return;
    engine::Ref<engine::Node> keep(parent);
    dofunc(*parent);
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Traverse(parent->Child(i).Get(), dofunc);
    }
}

}  // namespace moxly
