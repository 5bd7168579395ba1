#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventTrigger.h"

namespace game {

// The shop's desk on the map object: the making desk opens the magic book, the tarot desk the
// tarot screen; both glow while the pointer is over them. Keeps the making alert current.
class ZMapMain : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Shows the alert while a product is asked for that the bench has not made yet.
    void MakeAlertRefresh();

protected:
    void OnStarted() override;
    void OnRemoved() override;

private:
    void WireDesk(const engine::Ref<engine::EventTrigger>& trigger, const char* field, const char* window);

    engine::Ref<engine::EventTrigger> ETMake;
    engine::Ref<engine::EventTrigger> ETTarot;
    bool registered_ = false;
};

}  // namespace game
