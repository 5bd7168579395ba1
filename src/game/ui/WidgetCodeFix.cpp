#include "game/ui/WidgetCodeFix.h"

#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "game/ZMgrGame.h"

ENGINE_REGISTER_COMPONENT(game::WidgetCodeFix, 0);

namespace game {

unsigned WidgetCodeFix::HandledPointerEvents() const { return engine::kPointerClick; }

void WidgetCodeFix::OnPointerClicked(engine::PointerEventData&) {
    if (!ZMgrGame::Ins) throw engine::NullReferenceError("no ZMgrGame in the scene");
    ZMgrGame::Ins->CodeFix(GetNode());
}

}  // namespace game
