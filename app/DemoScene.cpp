#include "DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DemoStarter.h"
#include "DemoWindow.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrRes.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIInitWin.h"
#include "moxly/ui/ZUIWinMsgBox.h"

using namespace engine;

namespace {

// A node centred at (x, y) from the middle of its parent, y up.
Ref<Node> Place(const std::string& name, Node* parent, float x, float y, float w, float h) {
    auto n = Node::Create(name, parent);
    n->SetAnchoredPosition({x, y});
    n->SetSizeDelta({w, h});
    return n;
}

// A child filling its parent's rectangle.
Ref<Node> Fill(const std::string& name, Node* parent, float inset = 0) {
    auto n = Node::Create(name, parent);
    n->SetAnchorMin({0, 0});
    n->SetAnchorMax({1, 1});
    n->SetSizeDelta({-2 * inset, -2 * inset});
    return n;
}

Ref<Text> AddText(Node& node, const std::string& text, float size, Color color,
                  HorizontalAlignment h = HorizontalAlignment::Center, VerticalAlignment v = VerticalAlignment::Middle) {
    auto t = node.AddComponent<Text>();
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(h, v);
    t->raycastTarget = false;  // words never catch the pointer; their panels do
    t->SetText(text);
    return t;
}

Ref<Image> AddImage(Node& node, Color color, Ref<Sprite> sprite = {}) {
    auto i = node.AddComponent<Image>();
    i->SetColor(color);
    if (sprite) i->SetSprite(std::move(sprite));
    return i;
}

// A night-sky gradient with a soft glow, made here so that the demo needs no files.
Ref<Sprite> Backdrop() {
    const int w = 480, h = 270;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float t = static_cast<float>(y) / h;
            float dx = (x - w * 0.7f) / w, dy = (y - h * 0.25f) / h;
            float glow = std::exp(-(dx * dx + dy * dy) * 12.0f);
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::min(255.0f, 20 + 40 * t + 120 * glow));
            p[1] = static_cast<std::uint8_t>(std::min(255.0f, 14 + 20 * t + 80 * glow));
            p[2] = static_cast<std::uint8_t>(std::min(255.0f, 48 + 50 * (1 - t) + 60 * glow));
            p[3] = 255;
        }
    }
    return Sprite::Whole(MakeRef<Texture2D>(w, h, std::move(px)));
}

Ref<Button> MakeButton(const std::string& name, Node* parent, float x, float y, float w, float h, const std::string& caption) {
    auto n = Place(name, parent, x, y, w, h);
    auto button = n->AddComponent<Button>();
    button->targetGraphic = AddImage(*n, Color(0.55f, 0.36f, 0.16f, 0.95f));
    AddText(*Fill("Label", n.Get()), caption, 40, Color(1, 0.92f, 0.7f));
    return button;
}

void BuildMessageBox(Node* canvas) {
    auto box = Fill("MsgBox", canvas);
    box->SetActive(false);
    box->AddComponent<CanvasGroup>();
    AddImage(*box, Color(0, 0, 0, 0.55f));  // dims and catches everything under the box
    AddImage(*Place("Panel", box.Get(), 0, 0, 1000, 420), Color(0.16f, 0.12f, 0.22f, 0.97f));
    auto win = box->AddComponent<moxly::ZUIWinMsgBox>();
    win->TextMsg = AddText(*Place("Text", box.Get(), 0, 60, 900, 200), "", 44, Color(1, 1, 1));
    win->BtnConfirm = MakeButton("BtnConfirm", box.Get(), 180, -130, 260, 90, "OK");
    win->BtnCancel = MakeButton("BtnCancel", box.Get(), -180, -130, 260, 90, "Cancel");
}

}  // namespace

void DemoScene::Build(Scene& scene) {
    Scene::Batch batch(scene);
    auto managers = Node::Create("Managers");
    managers->AddComponent<moxly::ZMgrEvent>();
    managers->AddComponent<moxly::ZMgrRes>();
    auto ui = managers->AddComponent<moxly::ZMgrUI>();
    managers->AddComponent<moxly::ZMgrAudio>();
    managers->AddComponent<moxly::ZMgrDialogue>()->BlockPathToOpen = "Demo/1";
    Node::Create("EventSystem")->AddComponent<EventSystem>();
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<moxly::ZUIInitWin>();
    Node* c = canvas.Get();

    auto winNode = Fill("WinDemo", c);
    winNode->SetActive(false);
    winNode->AddComponent<CanvasGroup>();
    auto win = winNode->AddComponent<DemoWindow>();
    managers->AddComponent<DemoStarter>()->First = win;
    Node* w = winNode.Get();

    AddImage(*Fill("Background", w), Color(1, 1, 1), Backdrop());
    AddText(*Place("Title", w, 0, 420, 1600, 120), "<b>Fortune Shop</b>  <color=#FFD27F>占卜店</color>", 84, Color(1, 1, 1));
    AddText(*Place("Message", w, 0, 250, 1500, 160),
            "欢迎光临！The engine draws <color=#7FD4FF>rich text</color> with <b>bold</b>, <i>italic</i> and "
            "<size=60>sizes</size>,\nglyph by glyph, in each character's own colour.",
            40, Color(0.92f, 0.92f, 0.92f));

    auto button = MakeButton("Button", w, -300, 40, 420, 110, "点我 Click me");
    auto status = AddText(*Place("Status", w, 300, 40, 600, 110), "Not clicked yet", 44, Color(0.7f, 1, 0.7f));
    auto clicks = std::make_shared<int>(0);
    Ref<Text> statusRef = status;
    button->onClick.AddListener([clicks, statusRef] {
        ++*clicks;
        if (statusRef) statusRef->SetText("Clicked " + std::to_string(*clicks) + (*clicks == 1 ? " time" : " times"));
    });

    auto fieldNode = Place("Field", w, -300, -110, 600, 90);
    AddImage(*fieldNode, Color(0.08f, 0.08f, 0.12f, 0.85f));
    auto field = fieldNode->AddComponent<InputField>();
    field->textComponent = AddText(*Fill("Text", fieldNode.Get(), 12), "", 40, Color(1, 1, 1), HorizontalAlignment::Left);
    field->placeholder = AddText(*Fill("Placeholder", fieldNode.Get(), 12), "<i>Type here…</i>", 40,
                                 Color(0.6f, 0.6f, 0.6f), HorizontalAlignment::Left);
    auto echo = AddText(*Place("Echo", w, 300, -110, 600, 90), "", 40, Color(0.8f, 0.8f, 1));
    Ref<Text> echoRef = echo;
    field->onValueChanged.AddListener([echoRef](const std::string& text) {
        if (echoRef) echoRef->SetText(text.empty() ? "" : "You typed: " + text);
    });

    auto open = MakeButton("OpenMessage", w, 650, -110, 300, 90, "Message");
    open->onClick.AddListener([statusRef] {
        moxly::ZMgrUI::Ins->MsgShow(
            "消息：This is the framework's message box: nothing under it takes a click.",
            [statusRef] {
                if (statusRef) statusRef->SetText("Message confirmed");
            },
            false);
    });

    // The line box the dialogue window types into: "Text" with "Content", "Speaker", "ArrowNext".
    auto dialogue = Place("Dialogue", w, 0, -350, 1700, 260);
    AddImage(*dialogue, Color(0.05f, 0.04f, 0.1f, 0.8f));
    auto lineText = Fill("Text", dialogue.Get());
    AddText(*Place("Content", lineText.Get(), 0, -20, 1560, 150), "", 44, Color(1, 1, 1), HorizontalAlignment::Left,
            VerticalAlignment::Top);
    AddText(*Place("Speaker", lineText.Get(), -640, 90, 300, 60), "", 40, Color(1, 0.8f, 0.5f), HorizontalAlignment::Left);
    AddText(*Place("ArrowNext", lineText.Get(), 800, -100, 60, 60), "▼", 36, Color(1, 0.85f, 0.4f));
    win->LineBox = dialogue;
    win->Next = MakeButton("Next", dialogue.Get(), 700, 90, 220, 70, "Next ▶");

    BuildMessageBox(c);
    // The input block of window fades: over everything, catching the pointer while shown.
    auto block = Fill("Block", c);
    AddImage(*block, Color(0, 0, 0, 0));
    block->SetActive(false);
    ui->BlockObj = block;
}
