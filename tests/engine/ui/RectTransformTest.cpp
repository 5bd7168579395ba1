#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

TEST(RectTransform, WorldRectsAndLocalPointsOnAnOverlayCanvas) {
    struct Case {
        int screenW, screenH;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect world;  // expected world (screen pixel) rectangle
    };
    const Case cases[] = {
        {1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {1920, 1080, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {1920, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        {1920, 1080, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}, {1820, 980, 100, 100}},
        // Half-size screen: the 1920x1080 canvas is scaled by 0.5.
        {960, 540, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {430, 245, 100, 50}},
        // Wider than 16:9: scaled by height, the canvas grows in width.
        {2560, 1080, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " pos " << c.pos.x << "," << c.pos.y);
        UiTestScene ui;
        Screen::SetSize(c.screenW, c.screenH);
        ui.canvas->Apply();
        auto n = ui.Add("R", nullptr, 0, 0, 0, 0);
        n->SetAnchorMin(c.anchorMin);
        n->SetAnchorMax(c.anchorMax);
        n->SetPivot(c.pivot);
        n->SetAnchoredPosition(c.pos);
        n->SetSizeDelta(c.size);
        Rect r = RectTransformUtility::WorldRect(*n);
        EXPECT_NEAR(r.x, c.world.x, 0.01f);
        EXPECT_NEAR(r.y, c.world.y, 0.01f);
        EXPECT_NEAR(r.width, c.world.width, 0.01f);
        EXPECT_NEAR(r.height, c.world.height, 0.01f);
        // The world rectangle's centre maps back to the local centre of the rectangle; the
        // main camera passed in is ignored for an overlay canvas.
        auto cam = Node::Create("Cam")->AddComponent<Camera>();
        cam->GetNode().SetPosition({0, 0, -10});
        Vec2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*n, r.Center(), cam.Get(), local));
        EXPECT_NEAR(local.x, n->LocalRect().Center().x, 0.01f);
        EXPECT_NEAR(local.y, n->LocalRect().Center().y, 0.01f);
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*n, r.Center(), nullptr));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*n, {r.x - 1, r.y - 1}, nullptr));
    }
    Screen::SetSize(1920, 1080);
}

TEST(RectTransform, CameraCanvasAndPlaneMisses) {
    UiTestScene ui;
    auto camNode = Node::Create("Cam");
    auto cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 10 world units over 1080 pixels
    camNode->SetPosition({3, 4, -10});
    ui.canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    ui.canvas->worldCamera = cam;
    ui.canvas->planeDistance = 10;
    ui.canvas->Apply();
    auto n = ui.Add("R", nullptr, 100, 50, 200, 100);
    // Screen centre is the canvas centre; one canvas unit is one pixel of the reference.
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*n, {960 + 100, 540 + 50}, cam.Get(), local));
    EXPECT_NEAR(local.x, 0, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*n, {960 + 150, 540 + 70}, cam.Get(), local));
    EXPECT_NEAR(local.x, 50, 0.01f);
    EXPECT_NEAR(local.y, 20, 0.01f);
    Vec2 back = RectTransformUtility::WorldToScreenPoint(cam.Get(), n->Position());
    EXPECT_NEAR(back.x, 1060, 0.01f);
    EXPECT_NEAR(back.y, 590, 0.01f);
    Vec2 centre = RectTransformUtility::ScreenCenterOf(*n);
    EXPECT_NEAR(centre.x, 1060, 0.01f);
    EXPECT_NEAR(centre.y, 590, 0.01f);

    // Turned edge-on to the camera, the rectangle's plane is parallel to the ray: no point.
    n->SetLocalEulerAngles({0, 90, 0});
    local = {7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*n, {1060, 590}, cam.Get(), local));
    EXPECT_EQ(local, (Vec2{7, 7}));
    // Half turned: the point is found and squashed along x.
    n->SetLocalEulerAngles({0, 60, 0});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*n, {960 + 125, 540 + 50}, cam.Get(), local));
    EXPECT_NEAR(local.x, 50, 0.05f);
    // Behind the camera the plane is missed too.
    camNode->SetPosition({3, 4, 50});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*n, {1060, 590}, cam.Get(), local));
}
