/*
 * Builds the demo scene in code: the framework's skeleton supplies the canvas and the managers, a
 * callback fills the canvas with one window and its widgets, and the rest ties that window to the
 * managers. The widgets are made here but looked up later by node path, so names and nesting must
 * match what DemoWindow::Init asks for. The dialogue block, the starter and the click sound come
 * last, because they need the managers that the skeleton hands back.
 */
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
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrRes.h"
#include "moxly/ui/ZUIBuild.h"

using namespace engine;

namespace {

using B = moxly::ZUIBuild;

// A night-sky gradient with a soft glow, made here so that the demo needs no files.
Ref<Sprite> Backdrop() {
    const int w = 480, h = 270;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float t = static_cast<float>(y) / h;
            // Offsets are fractions of the width and height, measured from the point (336, 67.5).
            // There the exponent is 0 and glow is 1; it sinks towards 0 with distance.
            float dx = (x - w * 0.7f) / w, dy = (y - h * 0.25f) / h;
            float glow = std::exp(-(dx * dx + dy * dy) * 12.0f);
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // At the glow's centre t is 0.25, so red is 20 + 10 + 120 = 150. No channel reaches
            // 255 with these factors; the clamp matters once they are raised, since a larger float
            // does not fit the byte.
            p[0] = static_cast<std::uint8_t>(std::min(255.0f, 20 + 40 * t + 120 * glow));
            p[1] = static_cast<std::uint8_t>(std::min(255.0f, 14 + 20 * t + 80 * glow));
            p[2] = static_cast<std::uint8_t>(std::min(255.0f, 48 + 50 * (1 - t) + 60 * glow));
            p[3] = 255;
        }
    }
    return Sprite::Whole(MakeRef<Texture2D>(w, h, std::move(px)));
}


// The tour's widgets; DemoWindow finds and wires them by name.
void BuildWindow(Node* w) {
    B::AddImage(*B::Fill("Background", w), Color(1, 1, 1), Backdrop());
    B::AddText(*B::Place("Title", w, 0, 420, 1600, 120), "<b>Fortune Shop</b>  <color=#FFD27F>占卜店</color>", 84, Color(1, 1, 1));
    B::AddText(*B::Place("Message", w, 0, 250, 1500, 160),
            "欢迎光临！The engine draws <color=#7FD4FF>rich text</color> with <b>bold</b>, <i>italic</i> and "
            "<size=60>sizes</size>,\nglyph by glyph, in each character's own colour.",
            40, Color(0.92f, 0.92f, 0.92f));

    B::AddButton("Button", w, -300, 40, 420, 110, "点我 Click me");
    B::AddText(*B::Place("Status", w, 300, 40, 600, 110), "Not clicked yet", 44, Color(0.7f, 1, 0.7f));

    auto fieldNode = B::Place("Field", w, -300, -110, 600, 90);
    B::AddImage(*fieldNode, Color(0.08f, 0.08f, 0.12f, 0.85f));
    auto field = fieldNode->AddComponent<InputField>();
    field->textComponent = B::AddText(*B::Fill("Text", fieldNode.Get(), 12), "", 40, Color(1, 1, 1), HorizontalAlignment::Left);
    field->placeholder = B::AddText(*B::Fill("Placeholder", fieldNode.Get(), 12), "<i>Type here…</i>", 40,
                                 Color(0.6f, 0.6f, 0.6f), HorizontalAlignment::Left);
    auto echo = B::AddText(*B::Place("Echo", w, 300, -110, 600, 90), "", 40, Color(0.8f, 0.8f, 1));
    Ref<Text> echoRef = echo;
    // Runs after BuildWindow has returned, so the Ref is captured by value: a reference to the
    // local would dangle. Empty input clears the echo instead of leaving the bare prefix.
    field->onValueChanged.AddListener([echoRef](const std::string& text) {
        if (echoRef) echoRef->SetText(text.empty() ? "" : "You typed: " + text);
    });

    B::AddButton("OpenMessage", w, 650, -110, 300, 90, "Message");

    // The line box the dialogue window types into: "Text" with "Content", "Speaker", "ArrowNext".
    auto dialogue = B::Place("Dialogue", w, 0, -350, 1700, 260);
    B::AddImage(*dialogue, Color(0.05f, 0.04f, 0.1f, 0.8f));
    auto lineText = B::Fill("Text", dialogue.Get());
    B::AddText(*B::Place("Content", lineText.Get(), 0, -20, 1560, 150), "", 44, Color(1, 1, 1), HorizontalAlignment::Left,
            VerticalAlignment::Top);
    B::AddText(*B::Place("Speaker", lineText.Get(), -640, 90, 300, 60), "", 40, Color(1, 0.8f, 0.5f), HorizontalAlignment::Left);
    B::AddText(*B::Place("ArrowNext", lineText.Get(), 800, -100, 60, 60), "▼", 36, Color(1, 0.85f, 0.4f));
    // A child of Dialogue, not of its Text node, which gives it the path Dialogue/Next that
    // DemoWindow looks up.
    B::AddButton("Next", dialogue.Get(), 700, 90, 220, 70, "Next ▶");
}

}  // namespace

void DemoScene::Build(Scene& scene) {
    Ref<DemoWindow> win;
    auto skeleton = moxly::ZSkeletonScene::Build(scene, [&](Node& canvas) {
        win = B::AddWindow<DemoWindow>("WinDemo", &canvas);
        BuildWindow(&win->GetNode());
    });
    // Set before the starter exists, so that the path is in place when the starter shows the
    // window.
    skeleton.Dialogue->BlockPathToOpen = "Demo/1";
    skeleton.Managers->AddComponent<DemoStarter>()->First = win;
    // The window's buttons click audibly.
    if (auto click = Resources::Load<AudioClip>(std::string("Audio/") + moxly::ZUIWin::SoundClick)) {
        // The key is the bare sound name, without the Audio/ folder used for loading. If no clip
        // was loaded, the table stays as it is.
        skeleton.Res->Audios[moxly::ZUIWin::SoundClick] = click;
    }
}
