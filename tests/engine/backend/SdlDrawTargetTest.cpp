/*
 * Draws one scene through two renderers, the software target of RenderTestScene and an SDL
 * renderer over a surface, and compares the colours at chosen pixels. Each Renderer keeps its own
 * textures, so a change to a texture has to reach both. The scene is advanced once, before the
 * first comparison, and the draws after it show that same state. The glitch is drawn through SDL
 * alone and judged by counting pixels that are not grey.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "RenderTestScene.h"
#include "engine/assets/SkeletonData.h"
#include "engine/backend/SdlDrawTarget.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"

using namespace engine;

namespace {

// SDL's own software renderer drawing into a picture in memory: the window's drawing code
// without a window.
struct SdlPicture {
    // The members initialise in the order they are declared and each is built from the one before,
    // so this order has to stay.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlDrawTarget> target = std::make_unique<SdlDrawTarget>(sdl, 1920, 1080);
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(*target);

    // Tears down in reverse: the renderer refers to the target and the target to the SDL renderer.
    // Without the resets both unique_ptrs would be destroyed after this body, when the SDL
    // renderer is already gone.
    ~SdlPicture() {
        renderer.reset();
        target.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Draw(Scene& scene) {
        renderer->Draw(scene);
        // SDL may queue draw commands; the flush carries them out so that At reads finished pixels
        // from the surface.
        SDL_RenderFlush(sdl);
    }
    RenderTestScene::Pixel At(int x, int y) const {
        // The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
        // pixels. ARGB8888 keeps red in bits 16 to 23, and the alpha on top is dropped.
        auto v = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }
};

// Allows 4 levels per channel, as the two targets may round their blends differently.
bool Close(RenderTestScene::Pixel a, RenderTestScene::Pixel b) {
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

}  // namespace

TEST(SdlDrawTargetTest, WorldLayersUpdatedTexturesAndTheGlitchDrawThroughSdlAsOffscreen) {
    RenderTestScene s;  // the software target draws the same scene, for comparison
    SdlPicture sdl;
    ASSERT_NE(sdl.sdl, nullptr) << SDL_GetError();
    auto cam = Node::Create("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5.4f;
    auto map = Node::Create("Map")->AddComponent<SpriteRenderer>();
    map->SetSprite(Sprite::Whole(RenderTestScene::MakeTexture({{0x204060FFu, 0x602040FFu}})));
    map->GetNode().SetLocalScale({960, 1080, 1});  // 2 x 1 texels over the whole screen
    // A character fading (composed in a layer), head blue over a green body.
    std::vector<std::vector<std::uint32_t>> rows;
    for (int y = 0; y < 100; ++y) rows.emplace_back(60, y < 40 ? 0x0000FFFFu : 0x00FF00FFu);
    auto data = MakeRef<SkeletonData>();
    data->SetName("Hero");
    data->SetPicture(Sprite::Whole(RenderTestScene::MakeTexture(rows)));
    auto spine = Node::Create("Spine");
    spine->SetPosition({-3, 0, 0});
    auto sk = spine->AddComponent<SkeletonAnimation>();
    sk->SetSkeletonDataAsset(data);
    sk->Initialize(true);
    spine->AddComponent<SkeletonRenderTexture>()->color = Color(1, 1, 1, 0.5f);
    // A picture that changes in place.
    auto changing = RenderTestScene::MakeTexture({{0xFF0000FFu}});
    s.Add("Changing", nullptr, 400, 0, 100, 100)->AddComponent<RawImage>()->SetTexture(changing);

    // One probe on each map texel, then the head (rows 490 to 530), its overlap with the body, the
    // body, and the raw image centred at 960 + 400 = 1360. The character stands at x 960 - 3 * 100
    // = 660.
    const std::vector<std::pair<int, int>> probes = {{100, 100}, {1800, 900}, {660, 505}, {660, 528}, {660, 570}, {1360, 540}};
    auto compare = [&](const char* what) {
        s.renderer.Draw(s.scene);
        sdl.Draw(s.scene);
        for (auto [x, y] : probes) {
            auto a = s.At(x, y), b = sdl.At(x, y);
            EXPECT_TRUE(Close(a, b)) << what << " at " << x << "," << y << ": offscreen " << a.r << " " << a.g << " " << a.b
                                     << ", window " << b.r << " " << b.g << " " << b.b;
        }
    };
    s.scene.Frame(1.0 / 60.0);
    compare("first frame");
    changing->SetPixels({0, 0, 255, 255});
    compare("after the change");
    // The first draw uploaded the texture and the second found its pixels changed, so one update
    // is counted.
    EXPECT_EQ(sdl.renderer->Textures().UpdateCount(), 1);
    EXPECT_TRUE(Close(sdl.At(1360, 540), {0, 0, 255}));

    // The glitch: a full-screen raw image of the offscreen frame; off it is the frame itself,
    // on the channels come apart somewhere.
    auto frame = RenderTestScene::MakeTexture({{0xFFFFFFFFu, 0x000000FFu, 0xFFFFFFFFu, 0x000000FFu}});
    auto raw = s.Add("RImgRender", nullptr, 0, 0, 1920, 1080)->AddComponent<RawImage>();
    raw->SetTexture(frame);
    sdl.Draw(s.scene);
    auto coloured = [&] {
        int n = 0;
        // Every seventh row gives 155 rows, so the 1000 expected below is about six or seven
        // coloured pixels per sampled row.
        for (int y = 0; y < 1080; y += 7) {
            for (int x = 0; x < 1920; ++x) {
                auto p = sdl.At(x, y);
                n += (p.r != p.g || p.g != p.b) ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_EQ(coloured(), 0);
    raw->SetMaterialFloat("_UseGlitch", 1);
    sdl.Draw(s.scene);
    EXPECT_GT(coloured(), 1000);
}
