#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/text/TextAlignment.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace moxly {

// Building blocks for screens made in code rather than loaded from a file: the framework's
// skeleton scene and the tests.
class ZUIBuild {
public:
    ZUIBuild() = delete;

    // A node centred at (x, y) from the middle of its parent, y up.
    static engine::Ref<engine::Node> Place(const std::string& name, engine::Node* parent, float x, float y, float w,
                                           float h);
    // A child filling its parent's rectangle, less `inset` on every side.
    static engine::Ref<engine::Node> Fill(const std::string& name, engine::Node* parent, float inset = 0);
    // Words never catch the pointer; their panels do.
    static engine::Ref<engine::Text> AddText(engine::Node& node, const std::string& text, float size, engine::Color color,
                                             engine::HorizontalAlignment h = engine::HorizontalAlignment::Center,
                                             engine::VerticalAlignment v = engine::VerticalAlignment::Middle);
    static engine::Ref<engine::Image> AddImage(engine::Node& node, engine::Color color,
                                               engine::Ref<engine::Sprite> sprite = {});
    // A coloured button with its caption on a child "Label".
    static engine::Ref<engine::Button> AddButton(const std::string& name, engine::Node* parent, float x, float y, float w,
                                                 float h, const std::string& caption);
    // A hidden window of class W filling its parent, on a new node with its canvas group.
    template <class W>
    static engine::Ref<W> AddWindow(const std::string& name, engine::Node* parent) {
        auto n = Fill(name, parent);
        n->SetActive(false);
        n->AddComponent<engine::CanvasGroup>();
        return n->AddComponent<W>();
    }
    // A plain line box for a dialogue window: "Text" holding "Content" (the line's text),
    // "ArrowNext" and "Speaker" (its text on the child "Label").
    static engine::Ref<engine::Node> AddLineBox(const std::string& name, engine::Node* parent);
};

}  // namespace moxly
