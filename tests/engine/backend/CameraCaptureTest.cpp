#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "engine/backend/App.h"
#include "engine/backend/CameraCapture.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"

using namespace engine;

namespace {

// An app whose screen is drawn in software (a headless screenshot's frame): a world picture
// under a camera, a panel, a label and a raw image of a small texture.
struct CaptureRun {
    std::unique_ptr<App> app = std::make_unique<App>(AppOptions{}, std::make_unique<HeadlessBackend>());
    Scene& scene = app->GetScene();
    HeadlessBackend& backend = static_cast<HeadlessBackend&>(app->GetBackend());
    Ref<Camera> camera;
    Ref<Camera> other;
    Ref<Image> panel;
    Ref<Texture2D> small = RenderTestScene::MakeTexture({{0xFF0000FFu, 0x00FF00FFu}, {0x0000FFFFu, 0xFFFFFF80u}});

    CaptureRun() {
        Screen::SetSize(1920, 1080);
        Scene::Batch batch(scene);
        auto eye = Node::Create("Main Camera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 5.4f;
        auto side = Node::Create("Side Camera");
        side->SetPosition({2, 0, -10});
        other = side->AddComponent<Camera>();
        other->orthographicSize = 5.4f;
        auto map = Node::Create("Map")->AddComponent<SpriteRenderer>();
        map->SetSprite(Sprite::Whole(RenderTestScene::MakeTexture({{0x204060FFu, 0x602040FFu}})));
        map->GetNode().SetLocalScale({300, 300, 1});
        auto canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto p = Node::Create("Panel", canvas.Get());
        p->SetSizeDelta({600, 400});
        panel = p->AddComponent<Image>();
        panel->SetColor(Color(1, 0.5f, 0, 0.7f));
        auto label = Node::Create("Label", canvas.Get());
        label->SetAnchoredPosition({0, 300});
        label->SetSizeDelta({900, 120});
        label->AddComponent<Text>()->SetText("占卜 Fortune");
        auto raw = Node::Create("Raw", canvas.Get());
        raw->SetAnchoredPosition({-600, -300});
        raw->SetSizeDelta({200, 200});
        raw->AddComponent<RawImage>()->SetTexture(small);
    }

    // The camera's capture into a new texture of the given size.
    Ref<RenderTexture> Capture(Camera& cam, int w = 1920, int h = 1080) {
        auto rt = MakeRef<RenderTexture>(w, h, 0);
        cam.targetTexture = rt;
        cam.Render();
        cam.targetTexture = nullptr;
        return rt;
    }
    std::int64_t Taken() { return scene.Service<CameraCapture>().ScreensTaken(); }
};

// What a renderer of its own draws of the scene through the camera, as RGBA bytes.
std::vector<std::uint8_t> DrawnAfresh(Scene& scene, const Camera& cam) {
    SoftwareDrawTarget target(1920, 1080);
    Renderer renderer(target);
    renderer.Draw(scene, &cam);
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            std::uint32_t p = target.PixelAt(x, y);
            for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<std::uint8_t>(p >> shift));
        }
    }
    return rgba;
}

}  // namespace

// A capture takes the screen's last frame only when that is what the camera would draw now;
// either way it holds exactly what a fresh drawing of the scene shows.
TEST(CameraCaptureTest, ACaptureTakesTheScreensLastFrameOnlyWhenNothingChanged) {
    struct Case {
        std::string name;
        std::function<void(CaptureRun&)> change;
        bool other = false;  // captured through the side camera
        bool taken = true;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](CaptureRun&) {}},
        {"a panel moved", [](CaptureRun& r) { r.panel->GetNode().SetAnchoredPosition({40, 0}); }, false, false},
        {"a colour changed", [](CaptureRun& r) { r.panel->SetColor(Color(0, 1, 0, 0.7f)); }, false, false},
        {"a texture's pixels changed in place",
         [](CaptureRun& r) { r.small->SetPixels(std::vector<std::uint8_t>(16, 200)); }, false, false},
        {"new characters", [](CaptureRun& r) { r.scene.Find("Canvas/Label")->GetComponent<Text>()->SetText("命运 Wheel"); }, false,
         false},
        {"another camera", [](CaptureRun&) {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureRun run;
        run.app->Step();
        run.backend.DrawOffscreen(run.scene);  // the screen's frame
        c.change(run);
        auto before = run.Taken();
        Camera& cam = c.other ? *run.other : *run.camera;
        auto rt = run.Capture(cam);
        EXPECT_EQ(run.Taken() - before, c.taken ? 1 : 0);
        EXPECT_TRUE(rt->Pixels() == DrawnAfresh(run.scene, cam));
    }
}

// Only a screen of the capture's size is taken, and only one drawn in software.
TEST(CameraCaptureTest, ACaptureOfAnotherSizeOrWithoutASoftwareScreenDrawsItsOwn) {
    CaptureRun run;
    run.app->Step();
    EXPECT_EQ(run.backend.LastSoftwareFrame().renderer, nullptr);  // no screenshot yet: nothing drawn
    run.Capture(*run.camera);
    EXPECT_EQ(run.Taken(), 0);
    run.backend.DrawOffscreen(run.scene);
    auto half = run.Capture(*run.camera, 960, 540);
    EXPECT_EQ(run.Taken(), 0);
    EXPECT_EQ(half->Width(), 960);
    run.Capture(*run.camera);
    EXPECT_EQ(run.Taken(), 1);
}
