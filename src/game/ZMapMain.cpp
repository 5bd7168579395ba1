/*
 * Makes two desk objects react to the pointer and keeps an alert under the same node up to date.
 * At start both desks get their handlers, then the alert refresh is registered on the event bus
 * and run once for the initial state. Later refreshes arrive as bus events and read the current
 * visit's data, asking the bus a second question when a product is wanted. Removal takes the
 * registration back.
 */
#include "game/ZMapMain.h"

#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ZHelper.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/ui/ZUIWin.h"

ENGINE_REGISTER_COMPONENT(game::ZMapMain, engine::ExecutionOrder::Default);

namespace game {

namespace {

constexpr const char* OutlineParam = "_OutlineAlpha";
constexpr const char* AlertPath = "Desk/MakeItem/Alert";

}  // namespace

void ZMapMain::Fields(engine::FieldVisitor& v) {
    v.Field("ETMake", ETMake);
    v.Field("ETTarot", ETTarot);
}

// Both references are checked before a handler is added, so a desk without a sprite renderer
// throws at start, not at the first hover.
void ZMapMain::WireDesk(const engine::Ref<engine::EventTrigger>& trigger, const char* field, const char* window) {
    if (!trigger) throw engine::NullReferenceError(std::string("ZMapMain on ") + GetNode().Path() + " has no " + field);
    auto renderer = trigger->GetNode().GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        throw engine::NullReferenceError(std::string("ZMapMain: the desk ") + field + " on " + trigger->GetNode().Path() +
                                         " has no sprite renderer");
    }
    // A factory for handlers: outline(1) yields one that sets the material value to 1, outline(0)
    // one that sets it to 0. The renderer is tested again at event time because it may be gone by
    // then.
    auto outline = [renderer](float alpha) {
        return [renderer, alpha](engine::PointerEventData&) {
            if (renderer) renderer->SetMaterialFloat(OutlineParam, alpha);
        };
    };
    std::string win = window;
    trigger->triggers.push_back(moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerEnter, outline(1)));
    trigger->triggers.push_back(moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerExit, outline(0)));
    trigger->triggers.push_back(
        moxly::ZHelper::EventEntry(engine::EventTriggerType::PointerClick, [win](engine::PointerEventData&) {
            moxly::ZMgrAudio::Instance().SoundPlay(moxly::ZUIWin::SoundClick);
            ZWinByName::Show(win);
        }));
}

void ZMapMain::OnStarted() {
    WireDesk(ETMake, "ETMake", "ZUIWinMagicBook");
    WireDesk(ETTarot, "ETTarot", "ZUIWinTarot");
    // Comes after the wiring: if a desk throws, registered_ stays false and OnRemoved has nothing
    // to take back.
    moxly::ZMgrEvent::Instance().Regist<ZEStruct::MakeAlertRefresh>(moxly::ZEventHandler::Of(this, &ZMapMain::MakeAlertRefresh));
    registered_ = true;
    MakeAlertRefresh();
}

void ZMapMain::MakeAlertRefresh() {
    auto alert = GetNode().Find(AlertPath);
    if (!alert) throw engine::NullReferenceError("ZMapMain: no \"" + std::string(AlertPath) + "\" under " + GetNode().Path());
    bool visible = false;
    // With ProductID 0 the bench is not asked and the alert hides. Otherwise the answer is
    // inverted: product 3 with the answer false shows the alert, with true hides it.
    if (ZMgrData::Instance().Temp.ProductID != 0) {
        auto made = moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MakeIsOver{});
        visible = !moxly::ZMgrEvent::Unbox<bool>(made);
    }
    alert->SetActive(visible);
}

void ZMapMain::OnRemoved() {
    // The bus may already be gone when the whole game shuts down.
    if (registered_ && moxly::ZMgrEvent::Ins) {
        moxly::ZMgrEvent::Ins->Unregist<ZEStruct::MakeAlertRefresh>(
            moxly::ZEventHandler::Of(this, &ZMapMain::MakeAlertRefresh));
    }
    registered_ = false;
}

}  // namespace game
