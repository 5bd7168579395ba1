#pragma once

namespace engine {

// The pointer events an EventTrigger entry can react to.
enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

}  // namespace engine
