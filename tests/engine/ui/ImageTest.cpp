/*
 * Checks that images and raw images take their size from the pixels they show, and that colour and
 * material values can be read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RawImage.h"

using namespace engine;

TEST(Images, NativeSizeColourAndMaterial) {
    UiTestScene ui;
    // Four bytes for each of the 64 x 32 pixels.
    auto tex = MakeRef<Texture2D>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    auto node = ui.Add("Img", nullptr, 0, 0, 10, 10, false);
    node->SetAnchorMin({0, 0});
    node->SetAnchorMax({1, 1});
    auto img = node->AddComponent<Image>();
    img->SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(node->AnchorMax(), (Vec2{1, 1}));
    img->SetSprite(MakeRef<Sprite>(tex, Rect{0, 0, 20, 30}));
    img->SetNativeSize();
    // The stretched anchors are pulled together onto the minimum, so the size no longer depends on
    // the parent and is the sprite's 20 x 30.
    EXPECT_EQ(node->AnchorMax(), (Vec2{0, 0}));
    EXPECT_EQ(node->RectSize(), (Vec2{20, 30}));
    // Axis 1 is the vertical one.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*node, 1), 30);
    img->SetAlpha(0.25f);
    EXPECT_EQ(img->GetColor(), (Color{1, 1, 1, 0.25f}));

    auto rawNode = ui.Add("Raw", nullptr, 0, 0, 10, 10, false);
    auto raw = rawNode->AddComponent<RawImage>();
    raw->SetTexture(tex);
    raw->uvRect = {0, 0, 0.5f, 1};
    raw->SetNativeSize();
    // Half of the 64 pixel width and the full height of 32.
    EXPECT_EQ(rawNode->RectSize(), (Vec2{32, 32}));
    EXPECT_FLOAT_EQ(raw->GetMaterialFloat("_UseGlitch"), 0);
    raw->SetMaterialFloat("_UseGlitch", 1);
    EXPECT_FLOAT_EQ(raw->GetMaterialFloat("_UseGlitch"), 1);
}
