/*
 * Types into a field and follows the text through its change events, its visible text component
 * and its end-of-edit event. Typed input reaches the field only while it is selected and
 * interactable, so the click has to come before the typing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(InputField, TakesTypedTextWhileSelectedAndInteractable) {
    UiTestScene ui;
    Input& input = ui.scene.Service<Input>();
    auto fieldNode = ui.Add("Field", nullptr, 0, 0, 300, 60);
    auto textNode = ui.Add("Text", fieldNode.Get(), 0, 0, 300, 60, false);
    auto text = textNode->AddComponent<Text>();
    auto field = fieldNode->AddComponent<InputField>();
    field->textComponent = text;
    field->characterLimit = 12;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    input.TypeText("ignored");  // not selected yet
    ui.scene.Frame(0.016);
    EXPECT_EQ(field->GetText(), "");

    input.Click(UiTestScene::At(0, 0));
    input.TypeText("Start/");
    input.TypeText("10001\n");  // single line: the break is dropped
    input.Backspace();
    ui.scene.Frame(0.016);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Start/1000");
    EXPECT_EQ(text->GetText(), "Start/1000");
    // One change is reported for each piece of input handled, not one for each frame.
    EXPECT_EQ(changes, (std::vector<std::string>{"Start/", "Start/10001", "Start/1000"}));

    input.TypeText("汉字汉字汉字");  // the limit counts characters, not bytes
    ui.scene.Frame(0.016);
    // Ten characters are already there, so two of the six fit under the limit of 12. Counted in
    // bytes, not even one would, at three bytes each.
    EXPECT_EQ(field->GetText(), "Start/1000汉字");
    input.Backspace();
    ui.scene.Frame(0.016);
    EXPECT_EQ(field->GetText(), "Start/1000汉");

    // Markup typed in is shown as written.
    field->SetTextWithoutNotify("<b>x");
    EXPECT_EQ(text->CharacterCount(), 4);

    // The field stays selected, yet a group on its own node is enough to stop the typing.
    fieldNode->AddComponent<CanvasGroup>()->interactable = false;
    input.TypeText("y");
    ui.scene.Frame(0.016);
    EXPECT_EQ(field->GetText(), "<b>x");

    input.Click(UiTestScene::At(800, 400));  // elsewhere: deselected, editing ends
    ui.scene.Frame(0.016);
    EXPECT_FALSE(field->IsFocused());
    // Reported once, with the text as it stands at the end.
    EXPECT_EQ(ends, (std::vector<std::string>{"<b>x"}));
}
