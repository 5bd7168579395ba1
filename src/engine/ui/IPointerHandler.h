#pragma once

#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that take pointer events. The event system sends each event to
// the first node, from the one under the pointer upwards, that has a component handling it
// (enter and exit go to every node of the hovered chain).
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    // The PointerEvent flags this handler takes.
    virtual unsigned HandledPointerEvents() const = 0;

    virtual void OnPointerEntered(PointerEventData&) {}
    virtual void OnPointerLeft(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClicked(PointerEventData&) {}
    virtual void OnPointerMoved(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnDrop(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual void OnSubmit() {}
};

}  // namespace engine
