#pragma once

#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace game {

// A piece of broken code on the screen: a click fixes it (the game manager counts the fixes).
class WidgetCodeFix : public engine::Component, public engine::IPointerHandler {
public:
    unsigned HandledPointerEvents() const override;
    void OnPointerClicked(engine::PointerEventData& e) override;
};

}  // namespace game
