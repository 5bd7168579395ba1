#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "moxly/ui/ZUIWin.h"

// Shows the demo's first window once every manager exists: a dialogue window needs the
// dialogue manager, which registers after the windows do.
class DemoStarter : public engine::Component {
public:
    engine::Ref<moxly::ZUIWin> First;

protected:
    void OnStarted() override;
};
