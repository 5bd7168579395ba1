/*
 * Checks how a Text component turns a marked-up string into per-character layout data, and how
 * that data answers link hit tests and alpha changes. Both tests put a node on the overlay canvas
 * of UiTestScene, give it text with link or color tags and read the result through GetTextInfo.
 * The second also writes alphas through a TextCharAnimator and follows which later steps keep them
 * and which start over.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTestScene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCharAnimator.h"

using namespace engine;

TEST(TextComponent, InfoLinksAndHitTesting) {
    UiTestScene ui;
    auto node = ui.Add("T", nullptr, 0, 0, 800, 100, false);
    auto text = node->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("看<link=3>海边</link>的<color=#00FF00>灯</color>");
    text->ForceMeshUpdate();
    const TextInfo& info = text->GetTextInfo();
    // Tags take no character slot: 看海边的灯 makes five, so the link starts at index 1 and covers two.
    ASSERT_EQ(info.characterCount, 5);
    ASSERT_EQ(info.linkCount, 1);
    EXPECT_EQ(info.linkInfo[0].GetLinkID(), "3");
    EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 1);
    EXPECT_EQ(info.linkInfo[0].linkTextLength, 2);

    // Screen points: the rectangle's local origin sits at the screen centre.
    auto screenOf = [](const CharacterInfo& c) {
        // Half the advance across and the mean of ascender and descender aim at the middle of the
        // character, away from an edge shared with its neighbour.
        return Vec2{960 + c.origin.x + c.xAdvance / 2, 540 + (c.ascender + c.descender) / 2};
    };
    auto cam = Node::Create("Cam")->AddComponent<Camera>();
    struct Case {
        Vec2 at;
        int link;
    };
    // Characters 0 and 3 are the plain neighbours of the link on either side; they catch a range
    // that is off by one.
    const Case cases[] = {
        {screenOf(info.characterInfo[1]), 0},
        {screenOf(info.characterInfo[2]), 0},
        {screenOf(info.characterInfo[0]), -1},
        {screenOf(info.characterInfo[3]), -1},
        {{screenOf(info.characterInfo[1]).x, 540 + info.lineInfo[0].ascender + 5}, -1},  // above the line
        {{10, 10}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(text->FindIntersectingLink(c.at, cam.Get()), c.link) << c.at.x << "," << c.at.y;

    // Setting the text again lays it out on the next read.
    text->SetText("a<b>b</b>");
    EXPECT_EQ(text->CharacterCount(), 2);
    EXPECT_EQ(text->GetTextInfo().linkCount, 0);
}

TEST(TextComponent, CharacterAnimatorAndRectangleChanges) {
    UiTestScene ui;
    auto node = ui.Add("T", nullptr, 0, 0, 400, 100, false);
    auto text = node->AddComponent<Text>();
    text->SetColor({1, 1, 1, 0.5f});
    text->SetText("ab <color=#FF0000>c</color>");
    TextCharAnimator anim(text);
    ASSERT_EQ(anim.CharacterCount(), 4);
    for (int i = 0; i < 4; ++i) anim.SetCharAlpha(i, 0);
    anim.SetCharAlpha(3, 0.5f);
    const TextInfo& info = text->GetTextInfo();
    // Index 3 is the c, since the space counts. The animator's 0.5 replaces the text's own 0.5
    // alpha: 0.5 * 255 = 127.5 is stored as 128, where a product would give about 64.
    EXPECT_EQ(info.characterInfo[3].vertexColors[1], (Color32{255, 0, 0, 128}));
    EXPECT_FLOAT_EQ(anim.GetCharAlpha(0), 0);
    // A new rectangle lays the text out again but keeps what the animator wrote.
    node->SetSizeDelta({300, 100});
    EXPECT_EQ(text->GetTextInfo().characterInfo[0].vertexColors[0].a, 0);
    anim.Reset();
    // Reset goes to full alpha, not back to the 0.5 set on the text; ForceMeshUpdate below does
    // return to that (128).
    EXPECT_EQ(text->GetTextInfo().characterInfo[0].vertexColors[0], (Color32{255, 255, 255, 255}));
    EXPECT_EQ(text->GetTextInfo().characterInfo[3].vertexColors[2], (Color32{255, 0, 0, 255}));
    EXPECT_THROW(anim.SetCharAlpha(4, 1), std::out_of_range);
    EXPECT_THROW(anim.GetCharAlpha(-1), std::out_of_range);
    // ForceMeshUpdate starts the colours over from the text.
    anim.SetCharAlpha(0, 0);
    text->ForceMeshUpdate();
    EXPECT_EQ(text->GetTextInfo().characterInfo[0].vertexColors[0].a, 128);
}
