#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventTriggerEntry.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

// Runs the callbacks of its entries whose kind matches the event, in entry order. Like any
// handler of every kind, it takes drags and clicks for its node even without matching entries.
class EventTrigger : public Component, public IPointerHandler {
public:
    std::vector<EventTriggerEntry> triggers;

    unsigned HandledPointerEvents() const override;
    void OnPointerEntered(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerLeft(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClicked(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

private:
    void Fire(EventTriggerType type, PointerEventData& e);
protected:
    // Listeners often hold their owners; dropping them here breaks such cycles.
    void OnRemoved() override { triggers.clear(); }
};

}  // namespace engine
