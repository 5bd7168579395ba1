#include "DemoWindow.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Input.h"

ENGINE_REGISTER_COMPONENT(DemoWindow, 1);

void DemoWindow::Init() {
    BtnNext = Next;
    ZUIWinDialogue::Init();
    DFast = [] { return engine::Input::Current().IsPressed("DFast"); };
    // The window's own hook, called only by the window: a handle to itself would keep it alive.
    OnLineOver = [this] {
        if (DData) engine::Log::Info("demo: line " + std::to_string(DData->DIndex + 1) + " typed");
    };
}
