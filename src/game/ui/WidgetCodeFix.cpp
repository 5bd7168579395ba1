/*
 * Makes a node clickable: the component asks for click events only and hands its own node to
 * ZMgrGame, ignoring the event data.
 */
#include "game/ui/WidgetCodeFix.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "game/ZMgrGame.h"

ENGINE_REGISTER_COMPONENT(game::WidgetCodeFix, engine::ExecutionOrder::Default);

namespace game {

unsigned WidgetCodeFix::HandledPointerEvents() const { return engine::kPointerClick; }

void WidgetCodeFix::OnPointerClicked(engine::PointerEventData&) {
    ZMgrGame::Instance().CodeFix(GetNode());
}

}  // namespace game
