/*
 * Checks the shortcuts that tween widget properties: canvas group alpha, image colour, the alpha
 * of a single text character and scroll position. Each test builds a small scene, starts the
 * tweens, confirms that they are registered under the widget and steps frames until the end values
 * are reached.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCharAnimator.h"

using namespace engine;

TEST(UiTweens, WidgetShortcutsReachTheirEndsAndTargetTheWidget) {
    Scene scene;
    auto node = scene.CreateNode("W");
    node->SetSizeDelta({400, 100});
    auto group = node->AddComponent<CanvasGroup>();
    auto image = node->AddComponent<Image>();
    auto textNode = scene.CreateNode("T", node.Get());
    textNode->SetSizeDelta({400, 100});
    auto text = textNode->AddComponent<Text>();
    // The tag is markup, not characters, so the text has three characters and index 2 is the red
    // "c".
    text->SetText("ab<color=#FF0000>c</color>");
    TextCharAnimator anim(text);
    // Hiding all three characters first lets the test see that only the faded one changes;
    // character 1 must still be at 0 afterwards.
    for (int i = 0; i < 3; ++i) anim.SetCharAlpha(i, 0);

    group->SetAlpha(0);
    TweenAlpha(*group, 1, 0.2f).SetEase(Ease::Linear);
    TweenColor(*image, {1, 0, 0, 0.5f}, 0.2f);
    Tween fade = TweenCharAlpha(*text, 2, 1, 0.2f);
    EXPECT_TRUE(Tweens::IsTweening(group.Get()));
    EXPECT_TRUE(Tweens::IsTweening(image.Get()));
    EXPECT_TRUE(Tweens::IsTweening(text.Get()));
    scene.Frame(0.1);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.01f);
    EXPECT_GT(anim.GetCharAlpha(2), 0);
    scene.Frame(0.1);
    // A third frame leaves a margin, since two summed tenths may fall just short of 0.2 s.
    scene.Frame(0.1);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(anim.GetCharAlpha(2), 1);
    EXPECT_EQ(text->GetTextInfo().characterInfo[2].vertexColors[0], (Color32{255, 0, 0, 255}));  // colour kept
    EXPECT_FLOAT_EQ(anim.GetCharAlpha(1), 0);

    // A fade of a character the text no longer has does nothing and does not fail.
    TweenCharAlpha(*text, 2, 0, 0.2f);
    // Leaves one character while the fade of index 2 is pending, so its steps meet an index out of
    // range. The tween must still run out and unregister.
    text->SetText("x");
    scene.Frame(0.3);
    EXPECT_EQ(text->CharacterCount(), 1);
    EXPECT_FALSE(Tweens::IsTweening(text.Get()));
}

TEST(UiTweens, ScrollPosition) {
    Scene scene;
    auto view = scene.CreateNode("View");
    view->SetSizeDelta({100, 100});
    auto scroll = view->AddComponent<ScrollRect>();
    auto content = scene.CreateNode("Content", view.Get());
    // Content taller than the 100-unit view gives the normalized position a real range to move
    // through.
    content->SetSizeDelta({100, 500});
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(1);
    TweenVerticalNormalizedPosition(*scroll, 0, 0.3f);
    EXPECT_TRUE(Tweens::IsTweening(scroll.Get()));
    // Four frames give 0.4 s, enough to pass the 0.3 s duration despite rounding.
    for (int i = 0; i < 4; ++i) scene.Frame(0.1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 0.001f);
}
