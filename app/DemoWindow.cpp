#include "DemoWindow.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Input.h"

ENGINE_REGISTER_COMPONENT(DemoWindow, 1);

void DemoWindow::Init() {
    BtnNext = Next;
    ZUIWinDialogue::Init();
    DFast = [] { return engine::Input::Current().IsPressed("DFast"); };
    engine::Ref<DemoWindow> self(this);
    OnLineOver = [self] {
        if (self && self->DData) engine::Log::Info("demo: line " + std::to_string(self->DData->DIndex + 1) + " typed");
    };
}
