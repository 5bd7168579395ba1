#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "engine/assets/SkeletonData.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/media/SortingLayer.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"

using namespace engine;
using Pixel = RenderTestScene::Pixel;

namespace {

// The main camera looking down +z at the origin: 100 screen pixels per world unit, world
// (0, 0) at target pixel (960, 540), world y up is target y down.
Ref<Camera> AddCamera() {
    auto n = Node::Create("Main Camera");
    n->SetPosition({0, 0, -10});
    auto cam = n->AddComponent<Camera>();
    cam->orthographicSize = 5.4f;
    return cam;
}

// A plain picture of w x h pixels in one colour (0xRRGGBBAA).
Ref<Sprite> Plain(int w, int h, std::uint32_t rgba) {
    std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(h), std::vector<std::uint32_t>(static_cast<std::size_t>(w), rgba));
    return Sprite::Whole(RenderTestScene::MakeTexture(rows));
}

Ref<SpriteRenderer> AddSprite(const std::string& name, Vec3 at, Ref<Sprite> sprite, int order = 0, const std::string& layer = "Default") {
    auto n = Node::Create(name);
    n->SetPosition(at);
    auto sr = n->AddComponent<SpriteRenderer>();
    sr->SetSprite(std::move(sprite));
    sr->sortingOrder = order;
    sr->sortingLayerName = layer;
    return sr;
}

bool Near(Pixel p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A character picture: its top 40% (the head) blue, the rest green.
Ref<SkeletonData> Character() {
    std::vector<std::vector<std::uint32_t>> rows;
    for (int y = 0; y < 100; ++y) rows.emplace_back(60, y < 40 ? 0x0000FFFFu : 0x00FF00FFu);
    auto d = MakeRef<SkeletonData>();
    d->SetName("Hero");
    d->SetPicture(Sprite::Whole(RenderTestScene::MakeTexture(rows)));
    d->AddAnimation({"Breath", 2});
    d->AddAnimation({"Talk", 0.5f});
    return d;
}

}  // namespace

TEST(WorldRenderTest, WorldSpritesSortByLayerOrderAndDepthUnderTheCanvases) {
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    struct Case {
        const char* what;
        std::string layerA;
        int orderA;
        float zA;
        std::string layerB;
        int orderB;
        float zB;
        bool aOnTop;
    };
    const std::vector<Case> cases = {
        {"same order: later in the hierarchy on top", "Default", 0, 0, "Default", 0, 0, false},
        {"higher order on top", "Default", 5, 0, "Default", 1, 0, true},
        {"higher layer beats order", "Front", -3, 0, "Default", 9, 0, true},
        {"lower layer under", "Back", 9, 0, "Default", 0, 0, false},
        {"unknown layer is Default", "Nowhere", 2, 0, "Default", 1, 0, true},
        {"nearer on top at equal order", "Default", 0, -1, "Default", 0, 2, true},
    };
    for (const auto& c : cases) {
        RenderTestScene s;
        AddCamera();
        auto a = AddSprite("A", {0, 0, c.zA}, Plain(200, 200, 0xFF0000FFu), c.orderA, c.layerA);
        auto b = AddSprite("B", {1, 0, c.zB}, Plain(200, 200, 0x00FF00FFu), c.orderB, c.layerB);
        s.Draw();
        // A covers x 860..1060, B 960..1160: the overlap 960..1060 shows the one on top.
        Pixel overlap = s.At(1010, 540);
        EXPECT_TRUE(c.aOnTop ? Near(overlap, 255, 0, 0) : Near(overlap, 0, 255, 0)) << c.what;
        EXPECT_TRUE(Near(s.At(900, 540), 255, 0, 0)) << c.what;
        EXPECT_TRUE(Near(s.At(1120, 540), 0, 255, 0)) << c.what;
        EXPECT_EQ(s.renderer.LastFrame().world, 2) << c.what;
    }
    SortingLayer::SetLayers({});

    // The canvas draws over the world; colour, alpha and flips apply.
    RenderTestScene s;
    AddCamera();
    auto sprite = Sprite::Whole(RenderTestScene::MakeTexture({{0xFF0000FFu, 0x0000FFFFu}}));  // red left, blue right
    auto sr = AddSprite("Map", {0, 0, 0}, sprite);
    sr->GetNode().SetLocalScale({200, 200, 1});  // 2 x 1 texels -> 400 x 200 pixels
    s.AddImage("Panel", nullptr, -150, 0, 100, 100, Color(1, 1, 1));
    s.Draw();
    EXPECT_TRUE(Near(s.At(800, 540), 255, 255, 255));  // the panel
    EXPECT_TRUE(Near(s.At(870, 540), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(1100, 540), 0, 0, 255));
    sr->flipX = true;
    sr->SetColor(Color(1, 1, 1, 0.5f));
    s.Draw();
    EXPECT_TRUE(Near(s.At(870, 540), 0, 0, 128));
    EXPECT_TRUE(Near(s.At(1100, 540), 128, 0, 0));
    // A camera rendering into a texture shows no world on the screen.
    Camera::Main()->targetTexture = MakeRef<RenderTexture>(16, 16);
    s.Draw();
    EXPECT_TRUE(Near(s.At(1100, 540), 0, 0, 0));
}

TEST(WorldRenderTest, OutlineAlphaDrawsARingAroundTheOpaquePixels) {
    // A 100 x 100 picture whose middle 60 x 60 is opaque grey: the ring lies just outside that.
    std::vector<std::vector<std::uint32_t>> rows(100, std::vector<std::uint32_t>(100, 0u));
    for (int y = 20; y < 80; ++y) {
        for (int x = 20; x < 80; ++x) rows[y][x] = 0x404040FFu;
    }
    auto sprite = Sprite::Whole(RenderTestScene::MakeTexture(rows));
    struct Case {
        float alpha;
        int brightRing;  // expected red of the ring pixels, on black
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {1, 255}, {0.5f, 128}}) {
        RenderTestScene s;
        AddCamera();
        auto sr = AddSprite("Desk", {0, 0, 0}, sprite);
        sr->SetMaterialFloat("_OutlineAlpha", c.alpha);
        s.Draw();
        // The picture covers target 910..1010 x 490..590, its opaque part 930..990 x 510..570;
        // the ring is 4 pixels wide around that.
        EXPECT_TRUE(Near(s.At(960, 540), 64, 64, 64)) << c.alpha;
        EXPECT_NEAR(s.At(927, 540).r, c.brightRing, 3) << c.alpha;
        EXPECT_NEAR(s.At(960, 572).r, c.brightRing, 3) << c.alpha;
        EXPECT_EQ(s.At(924, 540).r, 0) << c.alpha;  // beyond the ring
        int ring = s.Count(900, 500, 1000, 580, [](Pixel p) { return p.r > 100 && p.g > 100 && p.b < p.r; });
        EXPECT_EQ(ring > 0, c.alpha >= 0.5f) << c.alpha;
    }
}

TEST(WorldRenderTest, GlitchShiftsBandsAndSplitsChannelsEachFrameAndNothingAtZero) {
    // A full-screen raw image of vertical stripes: white columns 40 pixels wide on black.
    std::vector<std::vector<std::uint32_t>> rows(1, std::vector<std::uint32_t>(1920, 0x000000FFu));
    for (int x = 0; x < 1920; ++x) {
        if ((x / 40) % 2 == 0) rows[0][x] = 0xFFFFFFFFu;
    }
    RenderTestScene s;
    auto node = s.Add("RImgRender", nullptr, 0, 0, 1920, 1080);
    auto raw = node->AddComponent<RawImage>();
    raw->SetTexture(RenderTestScene::MakeTexture(rows));
    auto grab = [&] {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 1080; ++y) {
            for (int x = 0; x < 1920; ++x) px.push_back(s.target.PixelAt(x, y));
        }
        return px;
    };
    auto coloured = [&] {  // pixels where the channels came apart
        return s.CountAll([](Pixel p) { return p.r != p.g || p.g != p.b; });
    };
    s.Draw();
    auto plain = grab();
    EXPECT_EQ(coloured(), 0);
    raw->SetMaterialFloat("_UseGlitch", 0);
    s.Draw();
    EXPECT_EQ(grab(), plain);
    EXPECT_EQ(s.renderer.LastFrame().glitches, 0);

    raw->SetMaterialFloat("_UseGlitch", 1);
    s.Draw();
    auto first = grab();
    EXPECT_EQ(s.renderer.LastFrame().glitches, 1);
    EXPECT_GT(coloured(), 1080 * 48 * 2);  // red and blue fringes at every stripe edge of every row
    // Some rows are shifted: a stripe edge moves.
    int shiftedRows = 0;
    for (int y = 0; y < 1080; ++y) {
        bool moved = false;
        for (int x = 0; x < 1920 && !moved; x += 40) moved = (first[static_cast<std::size_t>(y) * 1920 + x] & 0xFF00) != (plain[static_cast<std::size_t>(y) * 1920 + x] & 0xFF00);
        shiftedRows += moved ? 1 : 0;
    }
    EXPECT_GT(shiftedRows, 10);
    EXPECT_LT(shiftedRows, 1080);
    s.Draw();
    EXPECT_NE(grab(), first);  // the next frame glitches differently
    raw->SetMaterialFloat("_UseGlitch", 0);
    s.Draw();
    EXPECT_EQ(grab(), plain);
}

TEST(WorldRenderTest, CameraRendersTheScreenOnceIntoItsTextureWhichShowsItFrozen) {
    RenderTestScene s;
    auto cam = AddCamera();
    AddSprite("Map", {-2, 1, 0}, Plain(300, 200, 0x3080C0FFu));
    s.AddImage("Panel", nullptr, 300, -200, 400, 300, Color(1, 0.5f, 0));
    s.AddText("Label", nullptr, 0, 400, 800, 120, "占卜 Fortune", Color(1, 1, 1));
    s.Draw();
    std::vector<std::uint32_t> screen;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) screen.push_back(s.target.PixelAt(x, y));
    }

    auto rt = MakeRef<RenderTexture>(1920, 1080, 0);
    cam->targetTexture = rt;
    cam->Render();
    cam->targetTexture = nullptr;
    int differing = 0;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            Color c = rt->GetPixel(x, y);
            std::uint32_t v = screen[static_cast<std::size_t>(y) * 1920 + x];
            differing += (Color32::ToByte(c.r) != ((v >> 16) & 255) || Color32::ToByte(c.g) != ((v >> 8) & 255) ||
                          Color32::ToByte(c.b) != (v & 255))
                             ? 1
                             : 0;
        }
    }
    EXPECT_EQ(differing, 0);

    // Shown full-screen by a raw image: the picture stays while the scene changes under it.
    auto img = s.Add("RImgRender", nullptr, 0, 0, 1920, 1080);
    img->AddComponent<RawImage>()->SetTexture(rt);
    s.scene.Find("Canvas/Panel")->SetActive(false);
    s.Draw();
    EXPECT_TRUE(Near(s.At(1260, 740), 255, 128, 0));  // the panel, frozen
    // Released: its pixels are gone, the image shows nothing and nothing of it stays drawn.
    auto uploads = s.renderer.Textures().UploadCount();
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_TRUE(rt->Pixels().empty());
    EXPECT_THROW(rt->GetPixel(0, 0), std::logic_error);
    s.Draw();
    EXPECT_TRUE(Near(s.At(1260, 740), 0, 0, 0));
    EXPECT_EQ(s.renderer.Textures().UploadCount(), uploads);
    EXPECT_THROW(RenderTexture(0, 10), std::invalid_argument);
}

TEST(WorldRenderTest, TexturesChangedInPlaceUpdateTheirPicture) {
    RenderTestScene s;
    auto tex = RenderTestScene::MakeTexture({{0xFF0000FFu}});
    s.Add("Img", nullptr, 0, 0, 100, 100)->AddComponent<RawImage>()->SetTexture(tex);
    s.Draw();
    EXPECT_TRUE(Near(s.At(960, 540), 255, 0, 0));
    for (int i = 0; i < 5; ++i) {
        tex->SetPixels({0, static_cast<std::uint8_t>(50 * i), 255, 255});
        s.Draw();
        EXPECT_TRUE(Near(s.At(960, 540), 0, 50 * i, 255)) << i;
    }
    EXPECT_EQ(s.renderer.Textures().UploadCount(), 1);
    EXPECT_EQ(s.renderer.Textures().UpdateCount(), 5);
    EXPECT_EQ(s.renderer.Textures().Size(), 1u);
    EXPECT_THROW(tex->SetPixels({1, 2, 3}), std::invalid_argument);
}

TEST(WorldRenderTest, SkeletonTintFadesTheWholeCharacterAsOnePicture) {
    // The head part lies over the top of the body: drawn one by one at half alpha the body would
    // show through the head there; as one picture the head covers it and all gets exactly half.
    struct Case {
        float alpha;
        int green, blue;  // of the body and head centres, on black
    };
    for (const Case& c : std::vector<Case>{{1, 255, 255}, {0.5f, 128, 128}, {0.25f, 64, 64}, {0, 0, 0}}) {
        RenderTestScene s;
        AddCamera();
        auto node = Node::Create("Spine");
        auto sk = node->AddComponent<SkeletonAnimation>();
        sk->SetSkeletonDataAsset(Character());
        sk->Initialize(true);
        node->AddComponent<SkeletonRenderTexture>()->color = Color(1, 1, 1, c.alpha);
        s.Draw();
        // 60 x 100 pixels centred on (960, 540): head rows 490..530, body 527..590.
        EXPECT_TRUE(Near(s.At(960, 570), 0, c.green, 0)) << c.alpha;
        EXPECT_TRUE(Near(s.At(960, 505), 0, 0, c.blue)) << c.alpha;
        EXPECT_TRUE(Near(s.At(960, 528), 0, 0, c.blue)) << c.alpha;  // where the two overlap
        EXPECT_EQ(s.renderer.LastFrame().layers, c.alpha > 0 && c.alpha < 1 ? 1 : 0) << c.alpha;
    }
}

TEST(WorldRenderTest, SkeletonsMoveALittlePerAnimationAndShowNothingWithoutData) {
    RenderTestScene s;
    AddCamera();
    auto node = Node::Create("Spine");
    auto sk = node->AddComponent<SkeletonAnimation>();
    sk->SetSkeletonDataAsset(Character());
    sk->Initialize(true);
    s.Draw();
    auto rest = s.LitColumns();
    int restLit = s.CountAll(RenderTestScene::Lit);
    EXPECT_EQ(restLit, 60 * 100);
    // Talking bobs the head: at a quarter of its loop the head is raised.
    sk->GetAnimationState().SetAnimation(0, "Talk", true);
    s.scene.Frame(0.0625);
    s.renderer.Draw(s.scene);
    EXPECT_GT(s.Count(930, 480, 990, 490, RenderTestScene::Lit), 0);
    EXPECT_EQ(s.LitColumns(), rest);
    // Without data nothing is drawn.
    sk->SetSkeletonDataAsset({});
    sk->Initialize(true);
    s.Draw();
    EXPECT_EQ(s.CountAll(RenderTestScene::Lit), 0);

    // The canvas form fits the picture into its rectangle.
    auto ui = s.Add("Portrait", nullptr, 0, 0, 120, 200)->AddComponent<SkeletonGraphic>();
    ui->SetSkeletonDataAsset(Character());
    ui->Initialize(true);
    s.Draw();
    EXPECT_EQ(s.LitColumns(), (std::pair<int, int>{900, 1019}));
    EXPECT_TRUE(Near(s.At(960, 600), 0, 255, 0));
    ui->SetColor(Color(1, 1, 1, 0.5f));
    s.Draw();
    EXPECT_TRUE(Near(s.At(960, 600), 0, 128, 0));
    EXPECT_TRUE(Near(s.At(960, 460), 0, 0, 128));
}
