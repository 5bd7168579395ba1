/*
 * Builds interface nodes in code from two placements, a fixed rectangle and a stretched one, onto
 * which text and images are added. A button combines these: a placed node takes the image, and a
 * filled child takes the caption. The line box is made from bare nodes, without the placement
 * helpers.
 */
#include "moxly/ui/ZUIBuild.h"

#include "engine/assets/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace moxly {

engine::Ref<engine::Node> ZUIBuild::Place(const std::string& name, engine::Node* parent, float x, float y, float w,
                                          float h) {
    auto n = engine::Node::Create(name, parent);
    // Place sets no anchors, so the position counts from the middle of the parent only while a new
    // node's default anchors are centred.
    n->SetAnchoredPosition({x, y});
    n->SetSizeDelta({w, h});
    return n;
}

engine::Ref<engine::Node> ZUIBuild::Fill(const std::string& name, engine::Node* parent, float inset) {
    auto n = engine::Node::Create(name, parent);
    n->SetAnchorMin({0, 0});
    n->SetAnchorMax({1, 1});
    // With the anchors on the parent's corners, the size delta is added to the parent's size: an
    // inset of 10 gives -20, so a parent 800 wide gives a child 780 wide.
    n->SetSizeDelta({-2 * inset, -2 * inset});
    return n;
}

engine::Ref<engine::Text> ZUIBuild::AddText(engine::Node& node, const std::string& text, float size, engine::Color color,
                                            engine::HorizontalAlignment h, engine::VerticalAlignment v) {
    auto t = node.AddComponent<engine::Text>();
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(h, v);
    t->raycastTarget = false;
    t->SetText(text);
    return t;
}

engine::Ref<engine::Image> ZUIBuild::AddImage(engine::Node& node, engine::Color color, engine::Ref<engine::Sprite> sprite) {
    auto i = node.AddComponent<engine::Image>();
    i->SetColor(color);
    // Without a sprite the image keeps its default one and shows the plain colour.
    if (sprite) i->SetSprite(std::move(sprite));
    return i;
}

engine::Ref<engine::Button> ZUIBuild::AddButton(const std::string& name, engine::Node* parent, float x, float y, float w,
                                                float h, const std::string& caption) {
    auto n = Place(name, parent, x, y, w, h);
    auto button = n->AddComponent<engine::Button>();
    // The button tints this same image, which also catches the pointer because the caption does
    // not.
    button->targetGraphic = AddImage(*n, engine::Color(0.55f, 0.36f, 0.16f, 0.95f));
    AddText(*Fill("Label", n.Get()), caption, 40, engine::Color(1, 0.92f, 0.7f));
    return button;
}

engine::Ref<engine::Node> ZUIBuild::AddLineBox(const std::string& name, engine::Node* parent) {
    auto box = engine::Node::Create(name, parent);
    // Windows look these children up by literal path, such as "Text/Content", so both the names
    // and the nesting matter.
    auto text = engine::Node::Create("Text", box.Get());
    auto content = engine::Node::Create("Content", text.Get());
    content->SetSizeDelta({1200, 300});
    content->AddComponent<engine::Text>();
    engine::Node::Create("ArrowNext", text.Get());
    auto label = engine::Node::Create("Label", engine::Node::Create("Speaker", text.Get()).Get());
    label->SetSizeDelta({400, 60});
    label->AddComponent<engine::Text>();
    return box;
}

}  // namespace moxly
