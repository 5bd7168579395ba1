#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "moxly/ui/ZUIWin.h"

namespace moxly {

// Hands the windows below it (inactive ones included) and its extra windows to the window
// manager at creation, and shows the first window.
class ZUIInitWin : public engine::Component {
public:
    engine::Ref<ZUIWin> FirstShow;
    std::vector<engine::Ref<ZUIWin>> ExtraWins;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnCreated() override;
};

}  // namespace moxly
