#pragma once

#include "moxly/ui/ZUIWin.h"

// The demo's one screen: a framework window, shown first, that fades in like any window. Its
// buttons are wired when the scene is built.
class DemoWindow : public moxly::ZUIWin {
public:
    void Init() override {}
};
