/*
 * Wires the town map's two buttons and keeps no state of its own. The settings button opens its
 * window without hiding the map, whereas the place button first hides the map and then shows the
 * main talk screen by its name.
 */
#include "game/ui/ZUIWinMap.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "game/ZWinByName.h"
#include "game/ui/ZUIWinSettings.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinMap, engine::ExecutionOrder::Windows);

namespace game {

void ZUIWinMap::Init() {
    WireButton<ZUIWinMap>(
        FindChild<engine::Button>("Btns/BtnSettings"), [](ZUIWinMap&) { moxly::ZMgrUI::Instance().WinShow<ZUIWinSettings>(); },
        NoSound);
    // The main talk screen opens at whatever block path it holds.
    WireButton<ZUIWinMap>(
        FindChild<engine::Button>("Btns/Places/Town1"),
        [](ZUIWinMap& w) {
            moxly::ZMgrUI::Instance().WinHide<ZUIWinMap>(engine::Ref<ZUIWinMap>(&w));
            ZWinByName::Show("ZUIWinMain");
        },
        NoSound);
}

}  // namespace game
