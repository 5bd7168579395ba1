/*
 * Checks the ZHelper functions that turn screen points into world points, map points through a
 * picture of the screen, place popups, and fade UI elements. Expected positions are worked out by
 * hand for a 1920x1080 screen, which the projection fixture sets before each test; the UI fixture
 * adds an overlay canvas on top of it. The fade tests use a fixture of their own, whose manager
 * supplies the tween duration, and move time on with Scene::Frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ZHelper.h"
#include "support/LogCapture.h"

using engine::Camera;
using engine::Node;
using engine::Ref;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using moxly::ZHelper;

namespace {

// The tolerance is absolute. Near 2880, the largest coordinate compared, neighbouring floats are
// about 0.00024 apart, so there is little room to tighten it.
void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}
void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

struct ProjectionTest : ::testing::Test {
    void SetUp() override { engine::Screen::SetSize(1920, 1080); }
    Scene scene;
    // View size and angle stay at the camera's defaults, and the expected numbers rest on them: an
    // orthographic view 10 units high, or 1080 / 10 = 108 pixels per unit, and a 60 degree
    // perspective angle.
    Ref<Camera> MakeCamera(Vec3 at, Vec3 euler, bool ortho) {
        auto n = scene.CreateNode("Cam");
        n->SetPosition(at);
        n->SetLocalEulerAngles(euler);
        auto c = n->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
};

TEST_F(ProjectionTest, ScreenPointToPlanePoint) {
    testing_support::LogCapture log;
    // Turned 90 degrees about x, the camera looks straight down from a height of 10, so the
    // screen's centre falls on the origin.
    auto down = MakeCamera({0, 10, 0}, {90, 0, 0}, true);
    auto downPersp = MakeCamera({0, 10, 0}, {90, 0, 0}, false);
    auto real = MakeCamera({5, 0, 2}, {0, 0, 0}, true);
    auto level = MakeCamera({0, 1, 0}, {0, 0, 0}, true);
    const float tan30 = std::tan(3.14159265f / 6);
    ExpectNear(ZHelper::ScreenPointToPlanePoint(down.Get(), {960, 540}, 0), {0, 0, 0});
    // 108 pixels right of the centre is one unit, and the height of the plane, 2, comes back as y.
    ExpectNear(ZHelper::ScreenPointToPlanePoint(down.Get(), {1068, 540}, 2), {108 * 10.0f / 1080, 2, 0});
    // At distance 10 the perspective view is 2 * 10 * tan 30 = 11.55 units high, so the same 108
    // pixels cover about 1.155 units.
    ExpectNear(ZHelper::ScreenPointToPlanePoint(downPersp.Get(), {1068, 540}, 0), {10 * 108 * 2 * tan30 / 1080, 0, 0});
    // A second camera shifts the result by the difference of the two positions: {0, 0, 0} + {5, 0,
    // 2} - {0, 10, 0} = {5, -10, 2}.
    ExpectNear(ZHelper::ScreenPointToPlanePoint(down.Get(), {960, 540}, 0, real.Get()), {5, -10, 2});
    // Once the second camera is destroyed and a frame has run, the answer is the same as without
    // one.
    real->GetNode().Destroy();
    scene.Frame(0.1);
    ExpectNear(ZHelper::ScreenPointToPlanePoint(down.Get(), {960, 540}, 0, real.Get()), {0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // A level camera's rays run parallel to the plane y = 0 and never meet it, which gives the
    // zero point and a warning. The count above shows that no earlier call logged one.
    ExpectNear(ZHelper::ScreenPointToPlanePoint(level.Get(), {100, 200}, 0), {0, 0, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Can't get point"));
    EXPECT_THROW(ZHelper::ScreenPointToPlanePoint(nullptr, {0, 0}, 0), engine::NullReferenceError);
}

TEST_F(ProjectionTest, ScreenPointToPlanePoint2D) {
    auto ortho = MakeCamera({3, 4, -10}, {0, 0, 0}, true);  // 108 pixels per unit
    auto persp = MakeCamera({3, 4, -10}, {0, 0, 0}, false);
    // Pixels per unit at distance 10, from z = -10 to the plane z = 0: 1080 / 11.55, about 93.5.
    // Moving that far right of the centre must add exactly 1 to x.
    const float perUnit = 1080 / (2 * std::tan(3.14159265f / 6) * 10);
    // 108 pixels right and 216 down are +1 and -2 units from the camera's {3, 4}; z is the plane
    // asked for.
    ExpectNear(ZHelper::ScreenPointToPlanePoint2D(ortho.Get(), {960 + 108, 540 - 216}, 7), {4, 2, 7});
    ExpectNear(ZHelper::ScreenPointToPlanePoint2D(persp.Get(), {960 + perUnit, 540}, 0), {4, 4, 0});
    // The screen's half size is taken in whole pixels.
    engine::Screen::SetSize(1921, 1081);
    // With halves of 960.5 and 540.5 the result would be off by about 0.005 units, more than the
    // tolerance allows.
    ExpectNear(ZHelper::ScreenPointToPlanePoint2D(ortho.Get(), {960, 540}, 0), {3, 4, 0});
    engine::Screen::SetSize(1920, 1080);
    // No view height: the camera's own point.
    ExpectNear(ZHelper::ScreenPointToPlanePoint2D(persp.Get(), {0, 0}, -10), {3, 4, -10});
    // An orthographic view loses its height through its size, whatever the distance to the plane.
    ortho->orthographicSize = 0;
    ExpectNear(ZHelper::ScreenPointToPlanePoint2D(ortho.Get(), {0, 0}, 1), {3, 4, 1});
}

struct UiTest : ProjectionTest {
    Ref<Node> canvas;
    void SetUp() override {
        ProjectionTest::SetUp();
        canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();  // overlay, scale 1 at 1920x1080
    }
    // On the unscaled overlay canvas world units are pixels, so sizes and positions can be read as
    // screen coordinates. A null parent means the canvas.
    Ref<Node> Rect(const char* name, Vec2 size, Vec3 world, Node* parent = nullptr) {
        auto n = scene.CreateNode(name, parent ? parent : canvas.Get());
        n->SetSizeDelta(size);
        n->SetPosition(world);
        return n;
    }
};

TEST_F(UiTest, ScreenPointsThroughAPictureOfTheScreen) {
    // A quarter-size picture of the screen in the middle of it.
    auto pic = Rect("Pic", {480, 270}, {960, 540, 0});
    struct Case {
        Vec2 real, stands;
    };
    // Offsets from the picture's centre grow by 1080 / 270 = 4. {1080, 607.5} lies {120, 67.5}
    // from it, which becomes {480, 270} and so {1440, 810}. The loop also runs each pair
    // backwards, so the two functions must be inverses.
    const Case cases[] = {
        {{960, 540}, {960, 540}},
        {{1080, 607.5f}, {1440, 810}},
        {{720, 405}, {0, 0}},
        {{1200, 675}, {1920, 1080}},
        {{0, 0}, {-2880, -1620}},  // off the picture: extrapolated
    };
    for (const auto& c : cases) {
        ExpectNear(ZHelper::ScreenPointTransToRect(c.real, pic.Get(), nullptr), c.stands);
        ExpectNear(ZHelper::ScreenPointTransFromRect(c.stands, pic.Get(), nullptr), c.real);
    }
    // The height decides: a wider rectangle maps the same.
    pic->SetSizeDelta({900, 270});
    ExpectNear(ZHelper::ScreenPointTransToRect({1080, 607.5f}, pic.Get(), nullptr), {1440, 810});
    // No height, or a plane the pointer cannot reach: the screen's centre.
    pic->SetSizeDelta({480, 0});
    ExpectNear(ZHelper::ScreenPointTransToRect({1080, 607.5f}, pic.Get(), nullptr), {960, 540});
    ExpectNear(ZHelper::ScreenPointTransFromRect({100, 100}, pic.Get(), nullptr), {960, 540});
    // The height is restored first, so that the quarter turn alone, which sets the picture edge-on
    // to the pointer's ray, causes the fallback.
    pic->SetSizeDelta({480, 270});
    pic->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(ZHelper::ScreenPointTransToRect({1080, 607.5f}, pic.Get(), nullptr), {960, 540});
    EXPECT_THROW(ZHelper::ScreenPointTransToRect({0, 0}, nullptr, nullptr), engine::NullReferenceError);
}

TEST_F(UiTest, PopupHangsUnderItsReferenceAndFlipsToStayOnScreen) {
    testing_support::LogCapture log;
    auto popup = Rect("Popup", {300, 150}, {0, 0, 0});
    struct Case {
        const char* name;
        Vec3 refAt;
        Vec2 expected;
    };
    // First case: the reference spans x 400 to 600 with its bottom at 450, so the popup's centre
    // is 400 + 150 and 450 - 75. Second: from the left edge at 1700 it would reach 2000, past
    // 1920, so right edges align at 1900 - 150. Below there is only 50 for a height of 150, so it
    // goes on top at 150 + 75.
    const Case cases[] = {
        {"room below and to the right", {500, 500, 0}, {550, 375}},
        {"right edge aligned, placed above", {1800, 100, 0}, {1750, 225}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ref = Rect("Ref", {200, 100}, c.refAt);
        ExpectNear(ZHelper::GetFixedWorldPosition(ref.Get(), popup.Get()), c.expected);
        ref->Destroy();
    }
    // Pivot at the bottom left: the popup starts at the reference's left edge.
    auto ref = Rect("Ref", {200, 100}, {500, 500, 0});
    ref->SetPivot({0, 0});
    // The position places the pivot, now the lower left corner, so the rectangle covers the same
    // area as in the first case and the same answer is due.
    ref->SetPosition({400, 450, 0});
    ExpectNear(ZHelper::GetFixedWorldPosition(ref.Get(), popup.Get()), {550, 375});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // A reference outside any canvas gives the zero point and an error in the log, not an
    // exception.
    auto loose = scene.CreateNode("Loose");
    ExpectNear(ZHelper::GetFixedWorldPosition(loose.Get(), popup.Get()), {0, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Canvas"));
}

}  // namespace

namespace {

// Member order matters: the others are created from scene, which must be initialised before them.
// The manager has to exist even in tests that never mention it, because fades throw without one.
struct FadeTest : ::testing::Test {
    Scene scene;
    Ref<moxly::ZMgrUI> ui = scene.CreateNode("Managers")->AddComponent<moxly::ZMgrUI>();
    Ref<engine::CanvasGroup> group = scene.CreateNode("Group")->AddComponent<engine::CanvasGroup>();
    Ref<engine::Graphic> graphic = scene.CreateNode("Graphic")->AddComponent<engine::Graphic>();
};

TEST_F(FadeTest, GroupFadesOutThenItsNodeGoes) {
    int earlier = 0;
    // This fade-in is still running when the fade-out starts on the same group, and its callback
    // would count a completion.
    ZHelper::FadeInCGroup(group.Get()).OnComplete([&] { ++earlier; });
    engine::Tween t = ZHelper::FadeOutCGroup(group.Get());
    scene.Frame(0.15);  // half the time, quadratic ease-out
    // Quadratic ease-out at half time has covered 1 - 0.5 * 0.5 = 0.75 of the way, so 0.25 of the
    // alpha is left.
    EXPECT_NEAR(group->alpha, 0.25f, 1e-5f);
    EXPECT_TRUE(group->GetNode().ActiveSelf());
    scene.Frame(0.15);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->GetNode().ActiveSelf());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(earlier, 0) << "the tween it replaced was killed, not completed";
}

TEST_F(FadeTest, GroupFadeInStartsFromZeroOnlyWhenItsNodeWasInactive) {
    struct Case {
        const char* name;
        bool active;
        bool isDirect;
        float alpha;
        float afterHalf;
    };
    // From 0.4 the remaining 0.6 is three quarters done at half time, giving 0.85. The inactive
    // group drops its 0.8 and reaches 0.75 from zero. The direct fade is already at 1.
    const Case cases[] = {
        {"active keeps its alpha", true, false, 0.4f, 0.4f + 0.6f * 0.75f},
        {"inactive starts at 0", false, false, 0.8f, 0.75f},
        {"direct", false, true, 0.8f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        group->GetNode().SetActive(c.active);
        group->alpha = c.alpha;
        ZHelper::FadeInCGroup(group.Get(), c.isDirect);
        EXPECT_TRUE(group->GetNode().ActiveSelf());
        scene.Frame(0.15);
        EXPECT_NEAR(group->alpha, c.afterHalf, 1e-5f);
        // Completes the tween, so the next case can set alpha without an old fade overwriting it.
        scene.Frame(0.15);
        EXPECT_EQ(group->alpha, 1);
    }
}

TEST_F(FadeTest, GraphicFadesKeepTheColour) {
    graphic->SetColor({0.2f, 0.4f, 0.6f, 1});
    ZHelper::FadeOutUIGraphic(graphic.Get());
    scene.Frame(0.3);
    EXPECT_EQ(graphic->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_FALSE(graphic->GetNode().ActiveSelf());
    // The node is inactive after the fade-out, so this 0.5 must be discarded as soon as the
    // fade-in is called, before a frame runs.
    graphic->SetAlpha(0.5f);
    ZHelper::FadeInUIGraphic(graphic.Get());
    EXPECT_EQ(graphic->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0})) << "inactive: from 0";
    scene.Frame(0.3);
    EXPECT_EQ(graphic->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    // Half a second is half of the new duration and leaves 0.25; with the earlier 0.3 seconds the
    // fade would already have ended at 0.
    ui->TweenDuration = 1;
    ZHelper::FadeOutUIGraphic(graphic.Get());
    scene.Frame(0.25);
    scene.Frame(0.25);
    EXPECT_NEAR(graphic->GetAlpha(), 0.25f, 1e-5f) << "the manager's duration";
}

TEST_F(FadeTest, AbsentTargetsOrManagerThrow) {
    EXPECT_THROW(ZHelper::FadeOutCGroup(nullptr), engine::NullReferenceError);
    EXPECT_THROW(ZHelper::FadeInUIGraphic(nullptr), engine::NullReferenceError);
    // The group is still valid here, so the exception can only come from the absent manager.
    ui->GetNode().Destroy();
    scene.Frame(0.1);
    EXPECT_THROW(ZHelper::FadeOutCGroup(group.Get()), engine::NullReferenceError);
}

}  // namespace
