#include "DemoScene.h"

#include <memory>
#include <string>

#include "DemoTypewriter.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A node centred at (x, y) from the middle of its parent, y up.
Ref<Node> Place(const std::string& name, Node* parent, float x, float y, float w, float h) {
    auto n = Node::Create(name, parent);
    n->SetAnchoredPosition({x, y});
    n->SetSizeDelta({w, h});
    return n;
}

Ref<Text> AddText(Node& node, const std::string& text, float size, Color color,
                  HorizontalAlignment h = HorizontalAlignment::Center, VerticalAlignment v = VerticalAlignment::Middle) {
    auto t = node.AddComponent<Text>();
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(h, v);
    t->SetText(text);
    return t;
}

// A child filling its parent's rectangle.
Ref<Node> Fill(const std::string& name, Node* parent, float inset = 0) {
    auto n = Node::Create(name, parent);
    n->SetAnchorMin({0, 0});
    n->SetAnchorMax({1, 1});
    n->SetSizeDelta({-2 * inset, -2 * inset});
    return n;
}

}  // namespace

void DemoScene::Build(Scene& scene) {
    Scene::Batch batch(scene);
    Node::Create("EventSystem")->AddComponent<EventSystem>();
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* c = canvas.Get();

    AddText(*Place("Title", c, 0, 420, 1600, 120),
            "<b>Fortune Shop</b>  <color=#FFD27F>占卜店</color>", 84, Color(1, 1, 1));
    AddText(*Place("Message", c, 0, 250, 1500, 160),
            "欢迎光临！The engine draws <color=#7FD4FF>rich text</color> with <b>bold</b>, <i>italic</i> and "
            "<size=60>sizes</size>,\nglyph by glyph, in each character's own colour.",
            40, Color(0.92f, 0.92f, 0.92f));

    // The button's label covers it, so a click on the button lands on the label and goes up.
    auto buttonNode = Place("Button", c, -300, 40, 420, 110);
    auto button = buttonNode->AddComponent<Button>();
    auto label = AddText(*Fill("Label", buttonNode.Get()), "【 点我 Click me 】", 48, Color(1, 0.85f, 0.3f));
    button->targetGraphic = label;
    auto status = AddText(*Place("Status", c, 300, 40, 600, 110), "Not clicked yet", 44, Color(0.7f, 1, 0.7f));
    auto clicks = std::make_shared<int>(0);
    Ref<Text> statusRef = status;
    button->onClick.AddListener([clicks, statusRef] {
        ++*clicks;
        if (statusRef) statusRef->SetText("Clicked " + std::to_string(*clicks) + (*clicks == 1 ? " time" : " times"));
    });

    auto fieldNode = Place("Field", c, -300, -110, 600, 90);
    auto field = fieldNode->AddComponent<InputField>();
    auto fieldText = AddText(*Fill("Text", fieldNode.Get(), 8), "", 40, Color(1, 1, 1), HorizontalAlignment::Left);
    field->textComponent = fieldText;
    auto placeholder = AddText(*Fill("Placeholder", fieldNode.Get(), 8), "<i>Type here…</i>", 40,
                               Color(0.6f, 0.6f, 0.6f), HorizontalAlignment::Left);
    field->placeholder = placeholder;
    auto echo = AddText(*Place("Echo", c, 300, -110, 600, 90), "", 40, Color(0.8f, 0.8f, 1));
    Ref<Text> echoRef = echo;
    field->onValueChanged.AddListener([echoRef](const std::string& text) {
        if (echoRef) echoRef->SetText(text.empty() ? "" : "You typed: " + text);
    });

    // A message box: while it is shown it covers the whole screen, so nothing under it takes
    // the pointer.
    auto openNode = Place("OpenMessage", c, 550, -110, 300, 90);
    auto open = openNode->AddComponent<Button>();
    open->targetGraphic = AddText(*Fill("Label", openNode.Get()), "【 Message 】", 40, Color(1, 0.85f, 0.3f));
    auto box = Fill("MessageBox", c);
    AddText(*box, "", 40, Color(1, 1, 1));  // catches the pointer
    AddText(*Place("Text", box.Get(), 0, 40, 1000, 100),
            "<color=#FFD27F>消息</color>  Nothing under this box takes a click.", 44, Color(1, 1, 1));
    auto okNode = Place("Ok", box.Get(), 0, -60, 240, 90);
    auto ok = okNode->AddComponent<Button>();
    ok->targetGraphic = AddText(*Fill("Label", okNode.Get()), "【 OK 】", 44, Color(1, 0.85f, 0.3f));
    box->SetActive(false);
    Ref<Node> boxRef = box;
    open->onClick.AddListener([boxRef] {
        if (boxRef) boxRef->SetActive(true);
    });
    ok->onClick.AddListener([boxRef] {
        if (boxRef) boxRef->SetActive(false);
    });

    auto dialogue = Place("Dialogue", c, 0, -350, 1600, 240);
    AddText(*Place("Speaker", dialogue.Get(), -640, 80, 300, 60), "<b>占卜师</b>", 40, Color(1, 0.8f, 0.5f),
            HorizontalAlignment::Left);
    auto line = AddText(*Place("Line", dialogue.Get(), 0, -20, 1520, 140), "", 44, Color(1, 1, 1),
                        HorizontalAlignment::Left, VerticalAlignment::Top);
    auto typer = dialogue->AddComponent<DemoTypewriter>();
    typer->target = line;
    typer->lines = {
        "欢迎来到占卜店。今天想问些什么呢？",
        "Each line is typed out one character at a time, <color=#FFB0B0>in colour</color> too.",
        "命运之轮正在转动……",
    };
    box->SetAsLastSibling();  // over everything
}
