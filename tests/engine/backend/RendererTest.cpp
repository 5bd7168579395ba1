/*
 * Draws small scenes through the software target and checks the pixels and the per-frame counters
 * that the renderer reports in LastFrame. Most tests build a RenderTestScene, draw it and sample
 * points worked out from canvas positions; the later ones draw, change something and draw again,
 * to show that cached tree data, glyphs and skipped frames do not hide a change. A test that draws
 * more than once relies on the order of its steps, because the target keeps its pixels between
 * draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "RenderTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using Pixel = RenderTestScene::Pixel;

// The canvas centre (0, 0) is target pixel (960, 540); canvas y up is target y down.

TEST(RendererTest, TextIsDrawnInItsRectangleInItsColour) {
    RenderTestScene s;
    s.AddText("Label", nullptr, -400, 200, 600, 100, "Hello 世界", Color(1, 0, 0));
    s.Draw();
    // Rectangle: x -700..-100, y 150..250 -> target x 260..860, y 290..390.
    int inside = s.Count(260, 290, 860, 390, [](Pixel p) { return p.r > 200 && p.g == 0 && p.b == 0; });
    EXPECT_GT(inside, 500);
    // Comparing the total with the count in the rectangle grown by 5 pixels on each side shows
    // that nothing is lit elsewhere, while leaving room for soft glyph edges.
    EXPECT_EQ(s.CountAll(RenderTestScene::Lit), s.Count(255, 285, 865, 395, RenderTestScene::Lit));
    EXPECT_EQ(s.renderer.LastFrame().glyphs, 7);  // the blank is not drawn
}

TEST(RendererTest, EachCharacterHasItsOwnColourAndAlpha) {
    RenderTestScene s;
    // The tag overrides the component's red for the first two letters only, so both colours must
    // appear in one text.
    auto t = s.AddText("Label", nullptr, 0, 0, 800, 100, "<color=#00FF00>MM</color>MM", Color(1, 0, 0));
    s.Draw();
    auto green = [](Pixel p) { return p.g > 200 && p.r == 0; };
    auto red = [](Pixel p) { return p.r > 200 && p.g == 0; };
    EXPECT_GT(s.CountAll(green), 200);
    EXPECT_GT(s.CountAll(red), 200);

    // An effect writes the first character fully transparent and the last blue.
    auto& info = t->MutableTextInfo();
    // The indices count the displayed characters, not the tags: 0 is the first green M and 3 the
    // last red one.
    info.characterInfo[0].vertexColors.fill(Color32(0, 255, 0, 0));
    info.characterInfo[3].vertexColors.fill(Color32(0, 0, 255, 255));
    t->UpdateVertexData();
    // Draws without stepping the scene, so the picture is taken from the vertex colours just
    // written.
    s.renderer.Draw(s.scene);
    int greenAfter = s.CountAll(green);
    EXPECT_GT(greenAfter, 100);
    // One green and one red M are left, so the two counts must be of similar size; if the
    // transparent M were still painted, green would be about twice red.
    EXPECT_LT(greenAfter, s.CountAll(red) + 400);
    EXPECT_GT(s.CountAll([](Pixel p) { return p.b > 200 && p.r == 0 && p.g == 0; }), 100);
    // Of four letters, the one with alpha 0 is left out of the count.
    EXPECT_EQ(s.renderer.LastFrame().glyphs, 3);
}

TEST(RendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        int maxRed;  // brightest red expected, on black
    };
    // Alphas multiply: 0.5 * 0.5 * 255 = 63.75, about 64. With ignoreParentGroups the inner group
    // counts alone, 0.5 * 255 = 127.5, about 128.
    const std::vector<Case> cases = {
        {1, 1, false, 255}, {0.5f, 1, false, 128}, {0.5f, 0.5f, false, 64}, {0.5f, 0.5f, true, 128}, {0, 1, false, 0},
    };
    for (auto& c : cases) {
        RenderTestScene s;
        auto outer = s.Add("Outer", nullptr, 0, 0, 1000, 400);
        outer->AddComponent<CanvasGroup>()->alpha = c.outer;
        auto inner = s.Add("Inner", outer.Get(), 0, 0, 1000, 400);
        auto g = inner->AddComponent<CanvasGroup>();
        g->alpha = c.inner;
        g->ignoreParentGroups = c.innerIgnoresParents;
        s.AddText("Label", inner.Get(), 0, 0, 1000, 200, "MMMM", Color(1, 0, 0), 120);
        s.Draw();
        int brightest = 0;
        // CountAll serves as a walk over all pixels here: the predicate records the brightest red
        // and its count is discarded.
        s.CountAll([&](Pixel p) {
            brightest = std::max(brightest, p.r);
            return false;
        });
        EXPECT_NEAR(brightest, c.maxRed, 2) << c.outer << " " << c.inner;
    }
}

TEST(RendererTest, MaskClipsItsSubtreeAndInactiveNodesAreNotDrawn) {
    RenderTestScene s;
    // The mask covers the left half of a long text: x -500..0 -> target 460..960.
    auto mask = s.Add("Mask", nullptr, -250, 0, 500, 300);
    mask->AddComponent<RectMask2D>();
    // The offset of 250 cancels the mask's own -250, so the text is centred on the canvas and
    // would spread over both sides of x 0 without the clip.
    s.AddText("Label", mask.Get(), 250, 0, 1000, 200, "MMMMMMMMMMMM", Color(1, 1, 1), 80);
    auto hidden = s.AddText("Hidden", nullptr, 0, -400, 1000, 200, "MMMM", Color(1, 1, 1), 80);
    hidden->GetNode().SetActive(false);
    s.Draw();
    auto [lo, hi] = s.LitColumns();
    EXPECT_GE(lo, 460);
    EXPECT_LE(hi, 960);
    EXPECT_GT(hi, 900);  // clipped, not missing
    // The hidden label is centred at target y 540 + 400 = 940, so these rows would show it if
    // inactive nodes were drawn.
    EXPECT_EQ(s.Count(0, 600, 1920, 1080, RenderTestScene::Lit), 0);
}

TEST(RendererTest, TurningAboutTheVerticalAxisSquashesHorizontally) {
    // Measures the lit width of the same text in a fresh scene for each angle, so that no earlier
    // drawing affects the result.
    auto width = [](float degrees) {
        RenderTestScene s;
        auto t = s.AddText("Card", nullptr, 0, 0, 600, 200, "MMMMMM", Color(1, 1, 1), 100);
        t->GetNode().SetLocalEulerAngles({0, degrees, 0});
        s.Draw();
        auto [lo, hi] = s.LitColumns();
        return hi - lo;
    };
    int flat = width(0);
    ASSERT_GT(flat, 300);
    // The projected width shrinks with the cosine of the angle: cos 60 = 0.5, the same for either
    // direction of turn. The 8 pixels allow for glyph edges and rounding.
    EXPECT_NEAR(width(60), flat * 0.5, 8);
    EXPECT_NEAR(width(-60), flat * 0.5, 8);
    // Text seen edge-on may light nothing at all; LitColumns then gives {-1, -1} and the width is
    // 0, which passes too.
    EXPECT_LE(width(90), 2);
}

TEST(RendererTest, GlyphsAreRasterisedOnceAndReused) {
    RenderTestScene s;
    auto t = s.AddText("Label", nullptr, 0, 0, 1600, 200, "abcabc 中文中文", Color(1, 1, 1), 50);
    s.Draw();
    auto first = s.renderer.Glyphs().RasterCount();
    // Ten letters are drawn but only a, b, c, 中 and 文 are distinct, and the blank needs no
    // picture.
    EXPECT_EQ(first, 5);
    // The same five characters in another order: if glyphs were cached by position or by text, the
    // count would grow here.
    t->SetText("cab 文中");
    s.Draw();
    s.Draw();
    EXPECT_EQ(s.renderer.Glyphs().RasterCount(), first);
    t->SetFontSize(20);  // another pixel size is another picture
    s.Draw();
    EXPECT_EQ(s.renderer.Glyphs().RasterCount(), first + 5);
}

namespace {
// Compares each channel on its own; the tolerance absorbs rounding in blending and tinting, where
// half of 255 may come out as 127 or 128.
bool Near(Pixel p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
}  // namespace

TEST(RendererTest, ImagesDrawTheirSpriteRectangleTintedInHierarchyOrder) {
    RenderTestScene s;
    // Left half red, right half blue; top row brighter than the bottom one.
    auto tex = RenderTestScene::MakeTexture({{0xFF0000FF, 0xFF0000FF, 0x0000FFFF, 0x0000FFFF},
                                             {0x800000FF, 0x800000FF, 0x000080FF, 0x000080FF}});
    // Columns 2 and 3 of the 4x2 texture, which hold the blue half, over both rows.
    auto right = MakeRef<Sprite>(tex, Rect{2, 0, 2, 2});
    s.AddImage("Plain", nullptr, -600, 0, 200, 200, Color(0, 1, 0));
    s.AddImage("Sprite", nullptr, 0, 0, 200, 200, Color(1, 1, 1), right);
    s.AddImage("Whole", nullptr, 600, 0, 400, 200, Color(1, 1, 1), Sprite::Whole(tex));
    // Samples at target y 200 fall in the upper half of this image (140..340), which shows the
    // bright row: 255 * 0.5 is about 128.
    s.AddImage("Tinted", nullptr, 0, 300, 200, 200, Color(1, 1, 1, 0.5f), right);
    // Later siblings on top: the second image covers the first one's right half.
    s.AddImage("Under", nullptr, -600, -300, 200, 200, Color(1, 0, 0));
    // Spans target x 360..460 while the image below it spans 260..460, so x 320 shows the lower
    // one alone and x 400 shows which of the two is on top.
    s.AddImage("Over", nullptr, -550, -300, 100, 200, Color(0, 0, 1));
    s.Draw();
    EXPECT_TRUE(Near(s.At(360, 540), 0, 255, 0));
    // The image covers rows 440..640, so each of the two texture rows is stretched to 100 pixels:
    // 460 samples the top one and 620 the bottom one.
    EXPECT_TRUE(Near(s.At(960, 460), 0, 0, 255));   // top row of the sprite
    EXPECT_TRUE(Near(s.At(960, 620), 0, 0, 128));   // bottom row
    EXPECT_TRUE(Near(s.At(1460, 500), 255, 0, 0));  // whole texture: red on the left
    EXPECT_TRUE(Near(s.At(1660, 500), 0, 0, 255));
    EXPECT_TRUE(Near(s.At(960, 200), 0, 0, 128));   // half alpha over black
    EXPECT_TRUE(Near(s.At(320, 840), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(400, 840), 0, 0, 255));
    // One quad for each of the six images, including the half-transparent and the partly covered
    // one.
    EXPECT_EQ(s.renderer.LastFrame().quads, 6);
}

TEST(RendererTest, RawImagesFillsAndPreservedAspect) {
    RenderTestScene s;
    // Red, green / blue, white.
    auto tex = RenderTestScene::MakeTexture({{0xFF0000FF, 0x00FF00FF}, {0x0000FFFF, 0xFFFFFFFF}});
    auto raw = s.Add("Raw", nullptr, -600, 0, 200, 200)->AddComponent<RawImage>();
    raw->SetTexture(tex);
    // uvRect has its origin at the bottom left with v up, while MakeTexture takes its top row
    // first; the lower left quarter is therefore the blue pixel.
    raw->uvRect = {0, 0, 0.5f, 0.5f};  // the bottom-left pixel
    auto filled = s.AddImage("Filled", nullptr, 0, 0, 400, 100, Color(1, 1, 1), Sprite::Whole(tex));
    filled->type = Image::Type::Filled;
    // The rectangle spans target x 760..1160, so half of it ends at x 960: 800 is inside the
    // filled part and 1100 is beyond it.
    filled->fillAmount = 0.5f;
    auto wide = RenderTestScene::MakeTexture({{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}});
    auto aspect = s.AddImage("Aspect", nullptr, 600, 0, 400, 400, Color(1, 1, 1), Sprite::Whole(wide));
    // A 4:1 picture in a 400x400 rectangle becomes 400x100, centred on rows 490..590, so row 495
    // is lit and row 485 is not.
    aspect->preserveAspect = true;
    s.Draw();
    EXPECT_TRUE(Near(s.At(360, 540), 0, 0, 255));
    EXPECT_TRUE(Near(s.At(800, 520), 255, 0, 0));  // the left half of the texture is shown
    EXPECT_TRUE(Near(s.At(1100, 520), 0, 0, 0));   // the right half of the rectangle is empty
    EXPECT_TRUE(Near(s.At(1560, 540), 255, 255, 255));
    EXPECT_TRUE(Near(s.At(1560, 400), 0, 0, 0));  // 4:1 in a square: a band 100 high
    EXPECT_TRUE(Near(s.At(1560, 495), 255, 255, 255));
    EXPECT_TRUE(Near(s.At(1560, 485), 0, 0, 0));
}

TEST(RendererTest, TurnedImagesAndCanvasSortingOrder) {
    RenderTestScene s;
    auto square = s.AddImage("Square", nullptr, 0, 0, 200, 200, Color(1, 1, 1));
    square->GetNode().SetLocalEulerAngles({0, 0, 45});
    auto second = Node::Create("Second");
    // The higher order must win over creation order: the red image is added after the green one,
    // at the same place, yet has to end up beneath it.
    second->AddComponent<Canvas>()->sortingOrder = 5;
    s.AddImage("Top", second.Get(), 600, 0, 200, 200, Color(0, 1, 0));
    s.AddImage("Bottom", nullptr, 600, 0, 200, 200, Color(1, 0, 0));  // drawn first: lower order
    s.Draw();
    EXPECT_TRUE(Near(s.At(960, 540), 255, 255, 255));
    EXPECT_TRUE(Near(s.At(960, 540 - 135), 255, 255, 255));  // a diamond reaches 141 up
    // At 95 across and 95 up the distances add up to 190, beyond the diamond's 141, but an
    // unturned square reaching 100 each way would cover this point.
    EXPECT_TRUE(Near(s.At(960 - 95, 540 - 95), 0, 0, 0));   // and misses the square's corners
    EXPECT_TRUE(Near(s.At(1560, 540), 0, 255, 0));
}

TEST(RendererTest, WidgetStatesTintTheirTargetGraphic) {
    RenderTestScene s;
    auto image = s.AddImage("Button", nullptr, 0, 0, 200, 100, Color(1, 1, 1));
    auto button = image->GetNode().AddComponent<Button>();
    button->targetGraphic = image;
    s.Draw();
    EXPECT_TRUE(Near(s.At(960, 540), 255, 255, 255));
    // The field is written directly, with no event sent, so the next Draw has to pick up the new
    // state by itself.
    button->interactable = false;
    s.Draw();
    EXPECT_TRUE(Near(s.At(960, 540), 100, 100, 100));  // 0.78 at half alpha over black
}

TEST(RendererTest, ASpriteSwapButtonDrawsItsStatePicturesWithoutATint) {
    RenderTestScene s;
    // A texture of one pixel fills the whole button with one colour, so a single sample at the
    // centre tells which picture is shown.
    auto picture = [](std::uint32_t rgba) { return Sprite::Whole(RenderTestScene::MakeTexture({{rgba}})); };
    auto image = s.AddImage("Button", nullptr, 0, 0, 200, 100, Color(1, 1, 1), picture(0xFF0000FF));
    auto button = image->GetNode().AddComponent<Button>();
    button->targetGraphic = image;
    button->transition = Button::Transition::SpriteSwap;
    button->highlightedSprite = picture(0x0000FFFF);
    button->pressedSprite = picture(0x00FF00FF);
    // Kept for comparison after each step: a swap may change what is drawn, but GetSprite must go
    // on returning this one.
    const auto own = image->GetSprite();
    PointerEventData e;
    struct Step {
        const char* what;
        std::function<void()> act;
        int r, g, b;
    };
    // The steps run on one button and build on each other. No disabled picture is set, so the
    // disabled button shows its own red one; enabling it shows the highlight again because the
    // pointer is still over it, whereas deactivating the node makes the button forget the pointer.
    const std::vector<Step> steps = {
        {"normal", [] {}, 255, 0, 0},
        {"the pointer over it", [&] { button->OnPointerEntered(e); }, 0, 0, 255},
        {"pressed", [&] { button->OnPointerDown(e); }, 0, 255, 0},
        {"released over it", [&] { button->OnPointerUp(e); }, 0, 0, 255},
        {"the pointer gone", [&] { button->OnPointerLeft(e); }, 255, 0, 0},
        {"disabled under the pointer, untinted", [&] {
             button->OnPointerEntered(e);
             button->SetInteractable(false);
         }, 255, 0, 0},
        {"enabled again", [&] { button->SetInteractable(true); }, 0, 0, 255},
        {"deactivated and back", [&] {
             image->GetNode().SetActive(false);
             image->GetNode().SetActive(true);
         }, 255, 0, 0},
    };
    for (const auto& step : steps) {
        // Adds the step's name to any failure reported inside the loop body.
        SCOPED_TRACE(step.what);
        step.act();
        s.Draw();
        EXPECT_TRUE(Near(s.At(960, 540), step.r, step.g, step.b));
        EXPECT_EQ(image->GetSprite(), own);  // the stored picture is never replaced
    }
}

TEST(RendererTest, ScrollViewsShowTheirContentThroughTheViewportOnly) {
    RenderTestScene s;
    // A viewport x -200..200, y -100..100 (target 760..1160, 440..640) over a taller content.
    auto view = s.Add("Scroll", nullptr, 0, 0, 400, 200);
    auto scroll = view->AddComponent<ScrollRect>();
    auto viewport = s.Add("Viewport", view.Get(), 0, 0, 400, 200);
    // No mask component is added by hand in this test, so the clipping has to come from the node's
    // role as the ScrollRect's viewport.
    scroll->viewport = viewport;
    auto content = s.Add("Content", viewport.Get(), 0, 0, 800, 800);
    scroll->content = content;
    s.AddImage("Item", content.Get(), 0, 0, 800, 800, Color(1, 1, 1));
    s.Draw();
    // The content alone would light 800x800 pixels; an exact count shows that the clip is neither
    // a pixel too wide nor too narrow.
    EXPECT_EQ(s.CountAll(RenderTestScene::Lit), 400 * 200);
    EXPECT_TRUE(Near(s.At(760, 440), 255, 255, 255));
    // The left edge pixel 760 is inside and 759 outside; on the far side 1160 and 640 are already
    // outside, so the area is half-open.
    EXPECT_TRUE(Near(s.At(759, 440), 0, 0, 0));
    EXPECT_TRUE(Near(s.At(1160, 640), 0, 0, 0));
}

// What drawing works out of the tree's shape is kept between frames: every change to the shape
// after a frame shows in the next one.
TEST(RendererTest, ChangesToTheTreeAfterAFrameAreDrawn) {
    struct Case {
        const char* what;
        std::function<void(RenderTestScene&, Ref<Image>& box)> change;
        Pixel expected;  // at the centre of the screen
    };
    const std::vector<Case> cases = {
        {"a picture added on top",
         [](RenderTestScene& s, Ref<Image>&) { s.AddImage("Top", nullptr, 0, 0, 100, 100, Color(0, 1, 0)); }, {0, 255, 0}},
        {"the picture put under a see-through group",
         [](RenderTestScene& s, Ref<Image>& box) {
             auto group = s.Add("Group", nullptr, 0, 0, 0, 0);
             group->AddComponent<CanvasGroup>()->alpha = 0.5f;
             // With false the box keeps its local position, and as the group sits at the canvas
             // centre the box stays under the sampled pixel.
             box->GetNode().SetParent(group.Get(), false);
         },
         {128, 0, 0}},
        {"a group added to the picture's node",
         [](RenderTestScene&, Ref<Image>& box) { box->GetNode().AddComponent<CanvasGroup>()->alpha = 0.5f; }, {128, 0, 0}},
        {"the picture moved under a sibling",
         [](RenderTestScene& s, Ref<Image>& box) {
             s.AddImage("Over", nullptr, 0, 0, 100, 100, Color(0, 0, 1));
             // The blue image has just been added on top; red at the centre shows that the new
             // sibling order is used.
             box->GetNode().SetAsLastSibling();
         },
         {255, 0, 0}},
        {"the picture's node removed",
         [](RenderTestScene&, Ref<Image>& box) { box->GetNode().Destroy(); }, {0, 0, 0}},
        {"the picture removed from its node",
         [](RenderTestScene&, Ref<Image>& box) { box->Destroy(); }, {0, 0, 0}},
        {"a mask added above the picture, clipping it away",
         [](RenderTestScene& s, Ref<Image>& box) {
             auto mask = s.Add("Mask", nullptr, 400, 0, 100, 100);
             mask->AddComponent<RectMask2D>();
             // With true the box keeps its place on screen, at target x 910..1010, while the mask
             // spans 1310..1410; they do not overlap, so nothing is left to draw.
             box->GetNode().SetParent(mask.Get(), true);
         },
         {0, 0, 0}},
        {"a second canvas drawn later on top",
         [](RenderTestScene&, Ref<Image>&) {
             auto canvas = Node::Create("Canvas2");
             // Above the first canvas, whose order is left at its default, so the white cover
             // hides the red box.
             canvas->AddComponent<Canvas>()->sortingOrder = 1;
             auto n = Node::Create("Cover", canvas.Get());
             n->SetSizeDelta({100, 100});
             n->AddComponent<Image>()->SetColor(Color(1, 1, 1));
         },
         {255, 255, 255}},
    };
    for (auto& c : cases) {
        RenderTestScene s;
        auto box = s.AddImage("Box", nullptr, 0, 0, 100, 100, Color(1, 0, 0));
        s.Draw();
        // This first frame fills whatever is kept between frames; without it the change would be
        // tested on a renderer that has nothing stale to show.
        ASSERT_TRUE(Near(s.At(960, 540), 255, 0, 0)) << c.what;
        c.change(s, box);
        s.Draw();
        Pixel p = s.At(960, 540);
        EXPECT_TRUE(Near(p, c.expected.r, c.expected.g, c.expected.b)) << c.what << ": " << p.r << "," << p.g << "," << p.b;
    }
}

// A frame that would paint what the target shows already is not drawn again; any visible change,
// or a target that lost its pixels, draws the next one.
TEST(RendererTest, AFrameInWhichNothingChangedIsNotDrawnAgain) {
    struct Case {
        const char* what;
        // Makes one visible change, which the next draw must not skip.
        std::function<void(RenderTestScene&)> change;
        // Tells from the pixels or the frame counters whether the change has reached the target.
        std::function<bool(const RenderTestScene&)> shows;
    };
    const std::vector<Case> cases = {
        {"a colour", [](RenderTestScene& s) { s.scene.Find("Canvas/Box")->GetComponent<Image>()->SetColor(Color(0, 1, 0)); },
         [](const RenderTestScene& s) { return Near(s.At(960, 540), 0, 255, 0); }},
        {"a position", [](RenderTestScene& s) { s.scene.Find("Canvas/Box")->SetAnchoredPosition({300, 0}); },
         [](const RenderTestScene& s) { return Near(s.At(1260, 540), 255, 0, 0) && Near(s.At(960, 540), 0, 0, 0); }},
        {"a node hidden", [](RenderTestScene& s) { s.scene.Find("Canvas/Box")->SetActive(false); },
         [](const RenderTestScene& s) { return Near(s.At(960, 540), 0, 0, 0); }},
        {"a group's alpha", [](RenderTestScene& s) { s.scene.Find("Canvas/Box")->AddComponent<CanvasGroup>()->alpha = 0.5f; },
         [](const RenderTestScene& s) { return Near(s.At(960, 540), 128, 0, 0); }},
        {"a text", [](RenderTestScene& s) { s.scene.Find("Canvas/Label")->GetComponent<Text>()->SetText("MMMMMMMM"); },
         [](const RenderTestScene& s) { return s.renderer.LastFrame().glyphs == 8; }},
        {"a texture's pixels",
         [](RenderTestScene& s) {
             auto& tex = *s.scene.Find("Canvas/Raw")->GetComponent<RawImage>()->GetTexture();
             // The texture is a single pixel, so these four bytes are all of its RGBA data; Apply
             // follows the edit before the next draw.
             tex.EditPixels() = {255, 255, 0, 255};
             tex.Apply();
         },
         [](const RenderTestScene& s) { return Near(s.At(1460, 240), 255, 255, 0); }},
        {"the clear colour", [](RenderTestScene& s) { s.renderer.clearColor = Color(0, 0, 1); },
         [](const RenderTestScene& s) { return Near(s.At(5, 5), 0, 0, 255); }},
        {"a target that lost its pixels",
         [](RenderTestScene& s) {
             s.target.Clear({0, 0, 0, 255});
             s.target.Finish();
             // The scene itself is unchanged here, so only this call tells the renderer that the
             // target no longer shows its last frame.
             s.renderer.Invalidate();
         },
         [](const RenderTestScene& s) { return Near(s.At(960, 540), 255, 0, 0); }},
    };
    for (auto& c : cases) {
        RenderTestScene s;
        s.AddImage("Box", nullptr, 0, 0, 100, 100, Color(1, 0, 0));
        s.AddText("Label", nullptr, 0, 400, 800, 100, "MM", Color(1, 1, 1));
        auto raw = s.Add("Raw", nullptr, 500, 300, 100, 100)->AddComponent<RawImage>();
        raw->SetTexture(RenderTestScene::MakeTexture({{0x0000FFFF}}));
        s.Draw();
        EXPECT_FALSE(s.renderer.LastFrame().still) << c.what;
        s.Draw();
        // A precondition for the rest of the loop: the second draw of an unchanged scene must be
        // skipped, or a later redraw would prove nothing about the change.
        ASSERT_TRUE(s.renderer.LastFrame().still) << c.what;
        EXPECT_EQ(s.renderer.LastFrame().glyphs, 2) << c.what;  // the frame is still recorded
        // Pixels put on the target behind the renderer's back stay: the still frame drew nothing.
        s.target.Clear({0, 0, 0, 255});
        s.target.Finish();
        s.Draw();
        EXPECT_TRUE(s.renderer.LastFrame().still) << c.what;
        EXPECT_TRUE(Near(s.At(960, 540), 0, 0, 0)) << c.what;
        // Forces a redraw of the unchanged scene, which brings the red box back before the change
        // under test is made.
        s.renderer.Invalidate();
        s.Draw();
        EXPECT_TRUE(Near(s.At(960, 540), 255, 0, 0)) << c.what;

        c.change(s);
        s.Draw();
        EXPECT_FALSE(s.renderer.LastFrame().still) << c.what;
        EXPECT_TRUE(c.shows(s)) << c.what;
        // The change must cost one drawing only: the frame after it is still again and leaves the
        // new picture in place.
        s.Draw();
        EXPECT_TRUE(s.renderer.LastFrame().still) << c.what;
        EXPECT_TRUE(c.shows(s)) << c.what;
    }
}

// A glitched picture changes every frame, so it is drawn every frame.
TEST(RendererTest, AGlitchedPictureIsDrawnEveryFrame) {
    RenderTestScene s;
    auto n = s.Add("Shot", nullptr, 0, 0, 0, 0);
    // Anchors from 0 to 1 with a size delta of 0 stretch the node over the whole canvas.
    n->SetAnchorMin({0, 0});
    n->SetAnchorMax({1, 1});
    auto raw = n->AddComponent<RawImage>();
    raw->SetTexture(RenderTestScene::MakeTexture({{0xFF0000FF, 0x00FF00FF}, {0x0000FFFF, 0xFFFFFFFF}}));
    raw->SetMaterialFloat("_UseGlitch", 1);
    for (int i = 0; i < 3; ++i) {
        // Each Draw steps the scene by a frame, and that step alone gives the glitch a new look,
        // as nothing else is changed in the loop.
        s.Draw();
        EXPECT_FALSE(s.renderer.LastFrame().still) << i;
        EXPECT_EQ(s.renderer.LastFrame().glitches, 1) << i;
    }
    s.renderer.Draw(s.scene);  // the same frame of the scene: the same glitch
    EXPECT_TRUE(s.renderer.LastFrame().still);
}
