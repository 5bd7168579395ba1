/*
 * Runs node tweens through a real scene in steps of 0.1 s and looks at the node between frames.
 * The tests cover reaching the end value, shaking around a start value, and what happens to a
 * tween when its node is destroyed. Tweens are found again through their target, which is the node
 * itself unless SetTarget names another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Each test gets its own scene, so nodes do not carry over from one test to the next.
class NodeTweensTest : public ::testing::Test {
protected:
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    Scene scene;
};

// Compares each axis on its own, with room for the rounding of a world position worked out through
// the parent.
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

}  // namespace

TEST_F(NodeTweensTest, ShortcutsReachTheirEndsAndTargetTheNode) {
    Ref<Node> parent = scene.CreateNode("parent");
    parent->SetLocalPosition({100, 0, 0});
    Ref<Node> n = scene.CreateNode("n", parent.Get());
    n->SetAnchoredPosition({5, 5});

    struct Case {
        const char* name;
        std::function<Tween(Node&)> start;
        std::function<bool(Node&)> reached;
    };
    // The rows share one node and run in order, each starting where the last one ended. "anchored
    // x" expects the y of 30 left by "anchored", and "world rotation" needs the 90 degree turn
    // before it to have something to undo. With the parent at x = 100, world x 110 is local x 10.
    const Case cases[] = {
        {"world move", [](Node& x) { return TweenPosition(x, {110, 20, 0}, 0.5f); },
         [](Node& x) { return Near(x.Position(), {110, 20, 0}) && Near(x.LocalPosition(), {10, 20, 0}); }},
        {"local move", [](Node& x) { return TweenLocalPosition(x, {1, 2, 3}, 0.5f); },
         [](Node& x) { return Near(x.LocalPosition(), {1, 2, 3}); }},
        {"anchored", [](Node& x) { return TweenAnchoredPosition(x, {-40, 30}, 0.5f); },
         [](Node& x) { return x.AnchoredPosition() == Vec2{-40, 30}; }},
        {"anchored x", [](Node& x) { return TweenAnchoredX(x, 344, 0.5f); },
         [](Node& x) { return x.AnchoredPosition() == Vec2{344, 30}; }},
        {"anchored y", [](Node& x) { return TweenAnchoredY(x, 100, 0.5f); },
         [](Node& x) { return x.AnchoredPosition() == Vec2{344, 100}; }},
        {"local euler", [](Node& x) { return TweenLocalRotation(x, Vec3{0, 90, 0}, 0.5f).SetEase(Ease::InQuad); },
         [](Node& x) { return x.LocalRotation() == Quat::Euler(0, 90, 0); }},
        {"world rotation", [](Node& x) { return TweenRotation(x, Quat::Identity(), 0.5f); },
         [](Node& x) { return Quat::Dot(x.Rotation(), Quat::Identity()) > 0.99999f; }},
        {"uniform scale", [](Node& x) { return TweenLocalScale(x, 3.0f, 0.5f); },
         [](Node& x) { return x.LocalScale() == Vec3{3, 3, 3}; }},
        {"scale", [](Node& x) { return TweenLocalScale(x, Vec3{0.001f, 0.001f, 0.001f}, 0.5f); },
         [](Node& x) { return x.LocalScale() == Vec3{0.001f, 0.001f, 0.001f}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tween t = c.start(*n);
        EXPECT_TRUE(Tweens::IsTweening(n));
        // Two frames make 0.2 s of the 0.5 s, so the end must not be reached yet; four more make
        // 0.6 s, past the end.
        Frames(2);
        EXPECT_FALSE(c.reached(*n));
        Frames(4);
        EXPECT_TRUE(c.reached(*n));
        EXPECT_TRUE(t.IsComplete());
    }
    // The rotation turned the shortest way: half way it is at 45 degrees.
    n->SetLocalRotation(Quat::Identity());
    TweenLocalRotation(*n, Vec3{0, 90, 0}, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(n->LocalEulerAngles().y, 45, 1e-3f);
    // Only the half-finished rotation counts here, as the tweens from the table have already
    // completed.
    EXPECT_EQ(Tweens::Kill(n), 1);
}

TEST_F(NodeTweensTest, ShakesStayWithinStrengthAndEndAtTheStart) {
    // A fixed seed keeps the shakes the same from run to run.
    Random::Seed(7);
    Ref<Node> n = scene.CreateNode("n");
    n->SetLocalPosition({10, 20, 0});
    n->SetLocalScale({1, 1, 1});
    n->SetLocalEulerAngles({0, 0, 30});
    Quat rot = n->LocalRotation();
    ShakePosition(*n, 0.3f, 20, 20, 90, false);
    ShakeScale(*n, 0.3f, Vec3{0.5f, 0.5f, 0});
    ShakeRotation(*n, 0.3f, Vec3{0, 0, 15});
    bool moved = false;
    // Two frames stay inside the 0.3 s of the shakes, so the bounds are checked while they still
    // run. The offset from the start is measured, not the position itself.
    for (int i = 0; i < 2; ++i) {
        scene.Frame(0.1);
        Vec3 p = n->LocalPosition();
        EXPECT_LE(std::hypot(p.x - 10, p.y - 20), 20.0f + 1e-3f);
        EXPECT_EQ(p.z, 0.0f);
        moved = moved || !(p == Vec3{10, 20, 0});
        EXPECT_LE(std::fabs(n->LocalScale().x - 1), 0.5f + 1e-4f);
    }
    // Without this, a shake that did nothing would pass the bounds above.
    EXPECT_TRUE(moved);
    Frames(2);
    EXPECT_EQ(n->LocalPosition(), (Vec3{10, 20, 0}));
    EXPECT_EQ(n->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(n->LocalRotation(), rot);
    EXPECT_FALSE(Tweens::IsTweening(n));
}

TEST_F(NodeTweensTest, RetargetedTweenLeavesADestroyedNodeAlone) {
    // Hover effects tween a child's scale under the trigger's identity.
    int trigger = 0;
    Ref<Node> parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent.Get()).Get();
    // The tween is now found by the address of trigger, no longer by the child it scales.
    Tween t = TweenLocalScale(*child, 1.2f, 1).SetTarget(&trigger);
    scene.Frame(0.1);
    parent->Destroy();  // the child goes too; nothing but the tween holds it now
    scene.Frame(0.1);
    Frames(3);
    EXPECT_TRUE(Tweens::IsTweening(&trigger));
    EXPECT_FALSE(Tweens::IsTweening(child));
    // Only 0.5 s of the 1 s has passed, so it is this call that ends the tween, not its duration.
    Tweens::Kill(&trigger, true);
    EXPECT_FALSE(t.IsActive());
}

// The test keeps its Ref to the node throughout, so the tween has to stop because of Destroy, not
// because the last reference went away.
TEST_F(NodeTweensTest, NodeDestroyedMidTweenStopsIt) {
    Ref<Node> n = scene.CreateNode("n");
    int done = 0;
    Tween t = TweenAnchoredY(*n, 100, 1).OnComplete([&] { ++done; });
    scene.Frame(0.1);
    n->Destroy();
    // With the frame before, this makes 1.3 s, long enough for the 1 s tween to have completed and
    // raised done had it kept running.
    Frames(12);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(done, 0);
}
