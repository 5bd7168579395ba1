#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/text/Color32.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Text.h"

namespace game {

// Makes the keyword links of the live text (the main talk screen's current line) clickable:
// the link under the pointer turns red, and a click chooses it, switches the links off and
// tells the talk screen where to jump. Texts that are not live react to nothing.
class TMPLinkHighlight : public engine::Component, public engine::IPointerHandler {
public:
    static constexpr engine::Color32 Highlight{255, 0, 0, 255};

    unsigned HandledPointerEvents() const override {
        return engine::kPointerMove | engine::kPointerClick | engine::kPointerExit;
    }
    void OnPointerMoved(engine::PointerEventData& e) override;
    void OnPointerClicked(engine::PointerEventData& e) override;
    void OnPointerLeft(engine::PointerEventData& e) override;

    // Index in the text's links of the link under the pointer at the latest move; -1 none.
    std::int32_t LinkIndex() const { return linkIndex; }

protected:
    void OnStarted() override;

private:
    using ColorOf = std::function<engine::Color32(int k, int vertex)>;

    // The text, when it is live and its characters have all faded in; null otherwise.
    engine::Text* LiveText();
    // Recolours one link; returns the characters' old vertex colours.
    std::vector<std::array<engine::Color32, 4>> SetLinkToColor(int index, const ColorOf& color);
    void RestoreLink(int index);

    engine::Ref<engine::Text> pTextMeshPro;
    std::int32_t linkIndex = -1;
};

}  // namespace game
