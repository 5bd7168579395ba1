/*
 * Checks that component fields written in a scene file reach the component, take effect, and are
 * stored back unchanged. The table in Cases holds one row per component kind with its JSON fields
 * and a check. The main test puts each row on the Host node of a small scene, loads it, runs the
 * check, stores the scene, and repeats load, check and store on the stored document. Two more
 * tests cover values outside their range and a complete screen that lays itself out and takes a
 * click. The fixture sets the resource folder and the screen size first, since sprites, clips and
 * click positions depend on them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/CameraBrain.h"
#include "engine/media/VirtualCamera.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "moxly/ui/ScrollRectFixBar.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

// The component under test sits on Host; its references point at the nodes and components
// around it: A (3) with an Image (4), B (5) with a Text (6) and a Scrollbar (7), Cam with a
// Camera (8).
std::string SceneWith(const std::string& type, const std::string& fields) {
    return R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Host", "id": 1, "sizeDelta": [400, 200], "components": [{"type": ")" +
           type + R"(", "id": 2, "fields": )" + fields + R"(}], "children": [
        {"name": "A", "id": 3, "components": [{"type": "Image", "id": 4}]},
        {"name": "B", "id": 5, "components": [{"type": "Text", "id": 6}, {"type": "Scrollbar", "id": 7}]},
        {"name": "Cam", "components": [{"type": "Camera", "id": 8}]}]}]}]})";
}

// The fields of the first component on Canvas/Host in a stored document (none left out).
Json HostFields(const Json& doc) {
    // The indexes rely on the layout from SceneWith: Canvas is the first node, Host its first
    // child, and the tested component the first on it. A missing level throws.
    const Json& c = doc.at("nodes").at(0).at("children").at(0).at("components").at(0);
    // A component stored without a "fields" entry counts as having none, which lets it be compared
    // with the "{}" row of RectMask2D.
    return c.contains("fields") ? c["fields"] : Json::object();
}

struct Case {
    const char* type;
    // Lists the complete set of fields the component stores, because the test compares the number
    // of entries. A new stored field has to be added to its row.
    const char* fields;
    std::vector<std::string> refs;  // node and component references: ids may be renumbered
    // Runs twice, on the scene loaded from the table and on the one loaded from the stored
    // document, so it must hold for both.
    std::function<void(Scene&, Node& host)> check;
};

template <class T>
T& On(Node& n) {
    auto c = n.GetComponent<T>();
    if (!c) throw std::runtime_error("missing component");
    return *c;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"Image",
         R"({"color": [1, 0.5, 0.25, 1], "raycastTarget": false, "sprite": "Atlases/ItemIcon#gem", "type": "Sliced",
             "preserveAspect": true, "fillAmount": 0.5})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<Image>(h);
             EXPECT_EQ(c.GetColor(), Color(1, 0.5f, 0.25f, 1));
             EXPECT_FALSE(c.raycastTarget);
             // The sprite is dereferenced below, so a failed load has to stop the check here.
             ASSERT_TRUE(c.GetSprite());
             // The text before "#" names the atlas and the text after it the sprite. Loading the
             // same atlas directly must give the same sprite.
             EXPECT_EQ(c.GetSprite(), Resources::Load<SpriteAtlas>("Atlases/ItemIcon")->GetSprite("gem"));
             EXPECT_EQ(c.PreferredWidth(), c.GetSprite()->Width());
             EXPECT_EQ(c.type, Image::Type::Sliced);
             EXPECT_TRUE(c.preserveAspect);
             EXPECT_EQ(c.fillAmount, 0.5f);
         }},
        {"RawImage",
         R"({"color": [1, 1, 1, 0.5], "raycastTarget": true, "texture": "Imgs/red", "uvRect": [0, 0.25, 0.5, 0.5],
             "materialFloats": [{"name": "_Speed", "value": 0.25}, {"name": "_UseGlitch", "value": 1}]})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<RawImage>(h);
             EXPECT_EQ(c.GetTexture(), Resources::Load<Texture2D>("Imgs/red"));
             EXPECT_EQ(c.uvRect, Rect(0, 0.25f, 0.5f, 0.5f));
             EXPECT_EQ(c.GetMaterialFloat("_UseGlitch"), 1);
             EXPECT_EQ(c.GetMaterialFloat("_Speed"), 0.25f);
             EXPECT_EQ(c.GetAlpha(), 0.5f);
         }},
        {"Text",
         R"({"color": [0, 0, 1, 1], "raycastTarget": false, "text": "<b>ab</b>", "fontSize": 20,
             "horizontalAlignment": "Center", "verticalAlignment": "Bottom", "wordWrap": false, "lineSpacing": 10,
             "richText": false})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<Text>(h);
             // No frame has run since loading, so the mesh data read below has to be built
             // explicitly.
             c.ForceMeshUpdate();
             EXPECT_EQ(c.GetText(), "<b>ab</b>");
             // With rich text off, the 3 characters of the opening tag, the 2 letters and the 4 of
             // the closing tag all count, which makes 9.
             EXPECT_EQ(c.CharacterCount(), 9);  // markup shown as typed
             EXPECT_EQ(c.FontSize(), 20);
             EXPECT_EQ(c.GetHorizontalAlignment(), HorizontalAlignment::Center);
             EXPECT_EQ(c.GetVerticalAlignment(), VerticalAlignment::Bottom);
             EXPECT_FALSE(c.WordWrap());
             EXPECT_EQ(c.LineSpacing(), 10);
             EXPECT_FALSE(c.RichText());
             ASSERT_GT(c.GetTextInfo().characterCount, 0);
             // The loaded blue must arrive in the vertices of the first character, not just in the
             // colour field.
             EXPECT_EQ(c.GetTextInfo().characterInfo[0].vertexColors[0], Color32::From(Color(0, 0, 1, 1)));
         }},
        {"CanvasGroup", R"({"alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<CanvasGroup>(h);
             EXPECT_EQ(c.alpha, 0.5f);
             EXPECT_FALSE(c.interactable);
             EXPECT_FALSE(c.blocksRaycasts);
             EXPECT_TRUE(c.ignoreParentGroups);
             // The group sits on Host and the image on its child A, so this shows the loaded alpha
             // working on a node below.
             EXPECT_EQ(On<Image>(*h.Find("A")).DrawColor().a, 0.5f);
         }},
        {"Canvas",
         R"({"renderMode": "ScreenSpaceCamera", "worldCamera": 8, "planeDistance": 50, "referenceResolution": [1080, 1920],
             "sortingOrder": 3})",
         {"worldCamera"},
         [](Scene&, Node& h) {
             auto& c = On<Canvas>(h);
             EXPECT_EQ(c.renderMode, Canvas::RenderMode::ScreenSpaceCamera);
             // Id 8 is the Camera component on Cam, which is a child of the Host that refers to
             // it.
             EXPECT_EQ(c.worldCamera, h.Find("Cam")->GetComponent<Camera>());
             EXPECT_EQ(c.planeDistance, 50);
             EXPECT_EQ(c.referenceResolution, Vec2(1080, 1920));
             EXPECT_EQ(c.sortingOrder, 3);
         }},
        {"Camera", R"({"orthographic": false, "orthographicSize": 3, "fieldOfView": 45, "nearClipPlane": 0.5})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<Camera>(h);
             EXPECT_FALSE(c.orthographic);
             EXPECT_EQ(c.orthographicSize, 3);
             EXPECT_EQ(c.fieldOfView, 45);
             EXPECT_EQ(c.nearClipPlane, 0.5f);
         }},
        {"Button",
         R"({"interactable": false, "targetGraphic": 4, "transition": "SpriteSwap", "highlightedSprite": "Atlases/ItemIcon#gem",
             "pressedSprite": null})",
         {"targetGraphic"},
         [](Scene&, Node& h) {
             auto& c = On<Button>(h);
             EXPECT_FALSE(c.IsInteractable());
             EXPECT_EQ(c.targetGraphic.Get(), h.Find("A")->GetComponent<Image>().Get());
             EXPECT_EQ(c.transition, Button::Transition::SpriteSwap);
             ASSERT_TRUE(c.highlightedSprite);
             EXPECT_EQ(c.highlightedSprite, Resources::Load<SpriteAtlas>("Atlases/ItemIcon")->GetSprite("gem"));
             // An explicit null loads as an empty handle and must come back as null when stored.
             EXPECT_FALSE(c.pressedSprite);
         }},
        {"Toggle", R"({"interactable": true, "targetGraphic": null, "isOn": false, "graphic": 4})",
         {"graphic"},
         [](Scene&, Node& h) {
             auto& c = On<Toggle>(h);
             EXPECT_FALSE(c.IsOn());
             EXPECT_FALSE(h.Find("A")->GetComponent<Image>()->Enabled());  // the check mark follows
         }},
        {"Slider",
         R"({"interactable": true, "targetGraphic": null, "fillRect": 3, "handleRect": "Canvas/Host/B",
             "direction": "RightToLeft", "minValue": 2, "maxValue": 10, "wholeNumbers": true, "value": 4})",
         {"fillRect", "handleRect"},
         [](Scene&, Node& h) {
             auto& c = On<Slider>(h);
             EXPECT_EQ(c.MinValue(), 2);
             EXPECT_EQ(c.MaxValue(), 10);
             EXPECT_TRUE(c.WholeNumbers());
             EXPECT_EQ(c.Value(), 4);
             EXPECT_EQ(c.direction, TrackDirection::RightToLeft);
             // This reference was given as the path "Canvas/Host/B", while fillRect used an id.
             // Both forms have to resolve.
             EXPECT_EQ(c.handleRect, h.Find("B"));
             // The value 4 lies (4 - 2) / (10 - 2) = 0.25 of the way along. Running right to left,
             // the fill covers the right-hand quarter and so starts at 1 - 0.25 = 0.75.
             EXPECT_EQ(h.Find("A")->AnchorMin().x, 0.75f);  // the fill follows the value
         }},
        {"Scrollbar",
         R"({"interactable": true, "targetGraphic": null, "handleRect": 3, "direction": "LeftToRight", "value": 0.25,
             "size": 0.5})",
         {"handleRect"},
         [](Scene&, Node& h) {
             auto& c = On<Scrollbar>(h);
             EXPECT_EQ(c.Value(), 0.25f);
             EXPECT_EQ(c.Size(), 0.5f);
             EXPECT_EQ(c.direction, TrackDirection::LeftToRight);
             EXPECT_EQ(c.handleRect, h.Find("A"));
         }},
        {"InputField",
         R"({"interactable": true, "targetGraphic": null, "text": "abc", "textComponent": 6, "placeholder": 4,
             "characterLimit": 5, "lineType": "MultiLine"})",
         {"textComponent", "placeholder"},
         [](Scene&, Node& h) {
             auto& c = On<InputField>(h);
             EXPECT_EQ(c.GetText(), "abc");
             EXPECT_EQ(c.characterLimit, 5);
             EXPECT_EQ(c.lineType, InputField::LineType::MultiLine);
             // Loading the field also writes its text into the linked Text component, which had
             // none of its own in the file.
             EXPECT_EQ(h.Find("B")->GetComponent<Text>()->GetText(), "abc");
             // The placeholder graphic is switched off because the field is not empty.
             EXPECT_FALSE(h.Find("A")->GetComponent<Image>()->Enabled());
         }},
        {"ScrollRect",
         R"({"content": 3, "viewport": 5, "horizontal": false, "vertical": true, "movementType": "Clamped",
             "scrollSensitivity": 2, "horizontalScrollbar": null, "verticalScrollbar": 7})",
         {"content", "viewport", "verticalScrollbar"},
         [](Scene&, Node& h) {
             auto& c = On<ScrollRect>(h);
             EXPECT_EQ(c.content, h.Find("A"));
             // Id 5 is the node B, while id 7, used for the scrollbar, is a component on that same
             // node. References of both kinds can sit side by side in one row.
             EXPECT_EQ(c.viewport, h.Find("B"));
             EXPECT_FALSE(c.horizontal);
             EXPECT_TRUE(c.vertical);
             EXPECT_EQ(c.movementType, ScrollRect::MovementType::Clamped);
             EXPECT_EQ(c.scrollSensitivity, 2);
             EXPECT_FALSE(c.HorizontalScrollbar());
             EXPECT_EQ(c.VerticalScrollbar(), h.Find("B")->GetComponent<Scrollbar>());
         }},
        {"ScrollRectFixBar",
         R"({"content": 3, "viewport": null, "horizontal": true, "vertical": true, "movementType": "Elastic",
             "scrollSensitivity": 1, "horizontalScrollbar": null, "verticalScrollbar": 7, "BarSize": 0.25})",
         {"content", "verticalScrollbar"},
         [](Scene& s, Node& h) {
             auto& c = On<moxly::ScrollRectFixBar>(h);
             EXPECT_EQ(c.BarSize, 0.25f);
             // The fixed size is applied to the scrollbar during layout, so a frame must run
             // before it can be read from the bar.
             s.Frame(0.016);
             EXPECT_EQ(h.Find("B")->GetComponent<Scrollbar>()->Size(), 0.25f);
         }},
        {"RectMask2D", "{}", {}, [](Scene&, Node& h) { EXPECT_TRUE(h.GetComponent<RectMask2D>()); }},
        {"LayoutElement",
         R"({"ignoreLayout": true, "minWidth": 1, "minHeight": 2, "preferredWidth": 3, "preferredHeight": 4,
             "flexibleWidth": 5, "flexibleHeight": 6, "layoutPriority": 7})",
         {},
         [](Scene&, Node& h) {
             // Each number differs from the others, so two fields swapped in loading would be
             // noticed.
             auto& c = On<LayoutElement>(h);
             EXPECT_TRUE(c.ignoreLayout);
             EXPECT_EQ(c.MinWidth(), 1);
             EXPECT_EQ(c.MinHeight(), 2);
             EXPECT_EQ(c.PreferredWidth(), 3);
             EXPECT_EQ(c.PreferredHeight(), 4);
             EXPECT_EQ(c.FlexibleWidth(), 5);
             EXPECT_EQ(c.FlexibleHeight(), 6);
             EXPECT_EQ(c.LayoutPriority(), 7);
         }},
        {"VerticalLayoutGroup",
         R"({"padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "spacing": 5, "childAlignment": "MiddleCenter",
             "childControlWidth": false, "childControlHeight": true, "childForceExpandWidth": false,
             "childForceExpandHeight": true})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<VerticalLayoutGroup>(h);
             EXPECT_EQ(c.padding.left, 1);
             EXPECT_EQ(c.padding.right, 2);
             EXPECT_EQ(c.padding.top, 3);
             EXPECT_EQ(c.padding.bottom, 4);
             EXPECT_EQ(c.spacing, 5);
             EXPECT_EQ(c.childAlignment, VerticalLayoutGroup::Alignment::MiddleCenter);
             EXPECT_FALSE(c.childControlWidth);
             EXPECT_TRUE(c.childControlHeight);
             EXPECT_FALSE(c.childForceExpandWidth);
             EXPECT_TRUE(c.childForceExpandHeight);
         }},
        {"ContentSizeFitter", R"({"horizontalFit": "PreferredSize", "verticalFit": "MinSize"})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<ContentSizeFitter>(h);
             EXPECT_EQ(c.horizontalFit, ContentSizeFitter::FitMode::PreferredSize);
             EXPECT_EQ(c.verticalFit, ContentSizeFitter::FitMode::MinSize);
         }},
        {"ContentSizeFitterInt", R"({"horizontalFit": "Unconstrained", "verticalFit": "PreferredSize"})",
         {},
         [](Scene&, Node& h) {
             // The integer version is found through its base class, so the lookup accepts derived
             // components. The horizontal fit is covered by the comparison of the stored fields.
             EXPECT_EQ(On<ContentSizeFitter>(h).verticalFit, ContentSizeFitter::FitMode::PreferredSize);
         }},
        {"EventSystem", R"({"sendNavigationEvents": false, "pixelDragThreshold": 4})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<EventSystem>(h);
             EXPECT_FALSE(c.sendNavigationEvents);
             EXPECT_EQ(c.pixelDragThreshold, 4);
         }},
        {"BoxCollider2D", R"({"size": [2, 3], "offset": [1, -1]})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<BoxCollider2D>(h);
             EXPECT_EQ(c.size, Vec2(2, 3));
             EXPECT_EQ(c.offset, Vec2(1, -1));
         }},
        {"AudioSource",
         R"({"clip": "Audio/beep", "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true, "playOnAwake": false})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<AudioSource>(h);
             // A clip is given by its resource path, and the handle must equal the one a direct
             // load returns.
             EXPECT_EQ(c.Clip(), Resources::Load<AudioClip>("Audio/beep"));
             EXPECT_EQ(c.Volume(), 0.5f);
             EXPECT_EQ(c.Pitch(), 1.5f);
             EXPECT_TRUE(c.Loop());
             EXPECT_TRUE(c.Mute());
             EXPECT_FALSE(c.PlayOnAwake());
         }},
        {"CameraBrain", R"({"DefaultBlendDuration": 0.5, "IgnoreTimeScale": true})",
         {},
         [](Scene&, Node& h) {
             auto& c = On<CameraBrain>(h);
             EXPECT_EQ(c.DefaultBlendDuration, 0.5f);
             EXPECT_TRUE(c.IgnoreTimeScale);
         }},
        {"VirtualCamera", R"({"Priority": 20})", {}, [](Scene&, Node& h) { EXPECT_EQ(On<VirtualCamera>(h).Priority, 20); }},
    };
    return cases;
}

class UiFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any scene is loaded, because sprite, texture and clip paths are
        // resolved against this folder.
        Resources::SetRoot(std::string(FS_TEST_DATA) + "/resources");
        // The whole-screen test computes its click positions from this size.
        Screen::SetSize(1920, 1080);
    }
    // Drops the loaded resources so that the next test starts without them.
    void TearDown() override { Resources::UnloadAll(); }
};

// Turns the handles into the plain pointers Store takes. They own nothing, so the scene or the
// handles must still be alive when the result is used.
std::vector<Node*> Raw(const std::vector<Ref<Node>>& roots) {
    std::vector<Node*> out;
    for (auto& r : roots) out.push_back(r.Get());
    return out;
}

}  // namespace

TEST_F(UiFieldsTest, EveryComponentKindLoadsTakesEffectAndStoresBack) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.type);
        // Declared outside the inner block because it outlives the first scene, which is gone
        // before the second load starts. The second scene therefore depends on the stored document
        // alone.
        Json stored;
        {
            Scene scene;
            auto roots = SceneFile::LoadText(scene, SceneWith(c.type, c.fields), "fields.scene.json");
            auto host = scene.Find("Canvas/Host");
            ASSERT_TRUE(host);
            c.check(scene, *host);
            // Stored after the check has run, so whatever the check does to the scene, such as
            // running a frame, must leave the stored fields as they were.
            stored = SceneFile::Store(Raw(roots));
        }
        Json out = HostFields(stored);
        Json in = Json::parse(c.fields);
        // Equal sizes rule out extra fields in the output. Together with the loop below, which
        // looks for each input key, this means the two sets of names are the same.
        EXPECT_EQ(out.size(), in.size()) << out.dump();
        for (auto& [key, value] : in.items()) {
            // The test stops here on a missing key, because reading it with out[key] would quietly
            // insert a null.
            ASSERT_TRUE(out.contains(key)) << key;
            // A reference may change its form, for example from a path to an id, so just its being
            // null or not is compared. The second check run confirms that it still points to the
            // right object.
            bool isRef = std::find(c.refs.begin(), c.refs.end(), key) != c.refs.end();
            // Other values must match exactly. The fractions in the table, such as 0.25 and 1.5,
            // are exact in binary, so passing through a float does not change them. Nested objects
            // such as padding must also keep their key order, since this JSON type compares it.
            if (isRef) EXPECT_EQ(out[key].is_null(), value.is_null()) << key;
            else EXPECT_EQ(out[key], value) << key;
        }
        // What was stored loads back to the same thing.
        Scene again;
        auto roots = SceneFile::LoadJson(again, stored, "stored.scene.json");
        c.check(again, *again.Find("Canvas/Host"));
        // Storing the reloaded scene must give the identical document, ids included, so saving
        // repeatedly does not make a file drift.
        EXPECT_EQ(SceneFile::Store(Raw(roots)), stored);
    }
}

// Loading must apply the same limits as the setters, so a file with values outside the range does
// not leave a component in an invalid state.
TEST_F(UiFieldsTest, LoadedValuesAreKeptInRangeLikeSetOnes) {
    Scene scene;
    SceneFile::LoadText(scene, SceneWith("Slider", R"({"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12.4})"),
                        "a.scene.json");
    // The value 12.4 lies above the maximum, so it ends at 10.
    EXPECT_EQ(scene.Find("Canvas/Host")->GetComponent<Slider>()->Value(), 10);
    Scene s2;
    SceneFile::LoadText(s2, SceneWith("InputField", R"({"text": "a\nbcdef", "characterLimit": 3, "textComponent": 6})"),
                        "b.scene.json");
    // The line break is removed before the limit of 3 is applied: "a\nbcdef" becomes "abcdef" and
    // then "abc". Cutting first would leave "ab".
    EXPECT_EQ(s2.Find("Canvas/Host")->GetComponent<InputField>()->GetText(), "abc");
    Scene s3;
    SceneFile::LoadText(s3, SceneWith("Scrollbar", R"({"value": 2, "size": -1})"), "c.scene.json");
    auto bar = s3.Find("Canvas/Host")->GetComponent<Scrollbar>();
    // A value of 2 is pulled down to 1, and a size of -1 is raised to 0.
    EXPECT_EQ(bar->Value(), 1);
    EXPECT_EQ(bar->Size(), 0);
    Scene s4;
    SceneFile::LoadText(s4, SceneWith("AudioSource", R"({"volume": 3})"), "d.scene.json");
    EXPECT_EQ(s4.Find("Canvas/Host")->GetComponent<AudioSource>()->Volume(), 1);
}

TEST_F(UiFieldsTest, WholeScreenFromOneFileRoutesAClickToItsButton) {
    // The ScrollRect names its content and viewport by full path, though both are its own
    // descendants further down in the text. The button is tied to the image beside it through id
    // 11. The background, the title and the button's label have raycastTarget off, so they do not
    // catch pointer events meant for something else.
    const char* screen = R"({"nodes": [
 {"name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"pixelDragThreshold": 8}}]},
 {"name": "Canvas", "anchorMin": [0, 0], "anchorMax": [1, 1], "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "anchorMin": [0, 0], "anchorMax": [1, 1], "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
   "children": [
    {"name": "Bg", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "components": [{"type": "Image", "fields": {"sprite": "Atlases/ItemIcon#gem", "raycastTarget": false}}]},
    {"name": "Title", "anchoredPosition": [0, 400], "sizeDelta": [600, 80],
     "components": [{"type": "Text", "fields": {"text": "Fortune", "fontSize": 48, "raycastTarget": false}}]},
    {"name": "Ok", "id": 10, "anchoredPosition": [0, -300], "sizeDelta": [200, 80],
     "components": [{"type": "Image", "id": 11}, {"type": "Button", "fields": {"targetGraphic": 11}}],
     "children": [{"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1],
                   "components": [{"type": "Text", "fields": {"text": "OK", "raycastTarget": false,
                                                              "horizontalAlignment": "Center"}}]}]},
    {"name": "Scroll", "anchoredPosition": [0, 0], "sizeDelta": [600, 400],
     "components": [{"type": "ScrollRect", "fields": {"content": "Canvas/Panel/Scroll/Viewport/Content",
                                                      "viewport": "Canvas/Panel/Scroll/Viewport", "horizontal": false}}],
     "children": [{"name": "Viewport", "anchorMin": [0, 0], "anchorMax": [1, 1],
                   "components": [{"type": "RectMask2D"}, {"type": "Image"}], "children": [
        {"name": "Content", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "components": [{"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "childForceExpandHeight": false}},
                        {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}],
         "children": [
           {"name": "Item1", "components": [{"type": "LayoutElement", "fields": {"preferredHeight": 100}}]},
           {"name": "Item2", "components": [{"type": "LayoutElement", "fields": {"preferredHeight": 100}}]}]}]}]}]}]}]})";
    Scene scene;
    SceneFile::LoadText(scene, screen, "Scenes/Main.scene.json");
    auto button = scene.Find("Canvas/Panel/Ok")->GetComponent<Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->targetGraphic.Get(), scene.Find("Canvas/Panel/Ok")->GetComponent<Image>().Get());
    // "OK" has 2 characters and the title "Fortune" has 7, so both texts were loaded in full.
    EXPECT_EQ(scene.Find("Canvas/Panel/Ok/Label")->GetComponent<Text>()->CharacterCount(), 2);
    EXPECT_EQ(scene.Find("Canvas/Panel/Title")->GetComponent<Text>()->CharacterCount(), 7);
    // The half alpha belongs to the Panel's CanvasGroup and is passed down to the background
    // image.
    EXPECT_EQ(scene.Find("Canvas/Panel/Bg")->GetComponent<Image>()->DrawColor().a, 0.5f);
    auto scroll = scene.Find("Canvas/Panel/Scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content, scene.Find("Canvas/Panel/Scroll/Viewport/Content"));
    // Layout runs with the frame. The content's height is not given in the file and has to be
    // worked out before it can be checked.
    scene.Frame(0.016);
    // Two items of 100 with a spacing of 10 between them give 100 + 10 + 100 = 210.
    EXPECT_EQ(scroll->content->SizeDelta().y, 210);  // laid out by the loaded group and fitter

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The event system was created by the scene file too, so this shows that loading made it the
    // current one.
    auto events = EventSystem::Current();
    ASSERT_TRUE(events);
    EXPECT_EQ(events->pixelDragThreshold, 8);
    // The button is anchored to the centre of the 1920 by 1080 screen, which is (960, 540), and
    // moved by -300. With y pointing up, its centre is at 240.
    Vec2 at{960, 540 - 300};
    events->PointerDown(at);
    // Released at the point where it was pressed, so the pointer has not moved towards the drag
    // threshold and the pair counts as a click.
    events->PointerUp(at);
    EXPECT_EQ(clicks, 1);
    // A click on the title, which takes no pointer, reaches nothing.
    events->PointerDown({960, 940});
    // The title's centre is at 540 + 400 = 940. The count below stays at 1 from the earlier click.
    events->PointerUp({960, 940});
    EXPECT_EQ(clicks, 1);
}
