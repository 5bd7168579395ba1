/*
 * Exercises the node tree and the values derived from it: path lookup, sibling order, reparenting,
 * inherited activity, component queries, anchored rectangles and world transforms. Each of those
 * tests builds a small tree in a local scene, changes it and compares the result with figures
 * worked out by hand. Two further tests cover the scene's clock and the random generator, whose
 * seed is set through static calls and so is not tied to a scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "support/ExpectVec.h"

using engine::Node;
using engine::Quat;
using engine::Ref;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

// Carries no behaviour; it gives the activity checks and component queries something to find.
class Tag : public engine::Component {};

// Fixes the tolerance at a thousandth of a unit, since rotations and anchor arithmetic in floats
// need not land on the exact value.
void ExpectNear(Vec3 a, Vec3 b) { testing_support::ExpectNear(a, b, 1e-3f); }

}  // namespace

TEST(HierarchyTest, FindWalksDirectChildrenIncludingInactiveOnes) {
    Scene scene;
    auto root = scene.CreateNode("Root");
    auto a = scene.CreateNode("A", root.Get());
    auto b = scene.CreateNode("B", a.Get());
    a->SetActive(false);
    // A second "B", directly under Root, shows that a one-part path matches direct children and
    // does not descend to the "B" below A.
    scene.CreateNode("B", root.Get());
    struct Case {
        const char* path;
        Node* expected;
    } cases[] = {{"A", a.Get()}, {"A/B", b.Get()}, {"B", root->Child(1).Get()}, {"A/C", nullptr}, {"", nullptr},
                 {"A/", nullptr}, {"B/B", nullptr}};
    // An empty path and a trailing slash find nothing rather than the node itself, and "B/B" fails
    // because Root's own B has no children.
    for (auto& c : cases) EXPECT_EQ(root->Find(c.path).Get(), c.expected) << c.path;
    // A scene lookup starts with the root's name, while a node lookup is relative and leaves out
    // the node's own name.
    EXPECT_EQ(scene.Find("Root/A/B").Get(), b.Get());
    EXPECT_EQ(b->Path(), "Root/A/B");
    EXPECT_THROW(root->Child(2), std::out_of_range);
    EXPECT_THROW(root->Child(-1), std::out_of_range);
}

TEST(HierarchyTest, SiblingOrderAndReparenting) {
    Scene scene;
    auto root = scene.CreateNode("Root");
    auto a = scene.CreateNode("A", root.Get());
    auto b = scene.CreateNode("B", root.Get());
    auto c = scene.CreateNode("C", root.Get());
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    // An index past the end is clamped to the last place: the order C, A, B becomes C, B, A.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(root->ChildCount(), 3);

    auto other = scene.CreateNode("Other");
    other->SetLocalPosition({100, 0, 0});
    b->SetLocalPosition({10, 20, 0});
    // With true the world position is kept and the local one recomputed: 10 - 100 = -90 on x. With
    // false, below, the local values stay and the node may move in the world.
    b->SetParent(other.Get(), true);
    ExpectNear(b->Position(), {10, 20, 0});
    ExpectNear(b->LocalPosition(), {-90, 20, 0});
    b->SetParent(root.Get(), false);
    ExpectNear(b->LocalPosition(), {-90, 20, 0});
    EXPECT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(other->ChildCount(), 0);
    // Root is an ancestor of b, so this would close a cycle and is refused.
    EXPECT_THROW(root->SetParent(b.Get()), std::invalid_argument);
}

TEST(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
    Scene scene;
    auto hidden = scene.CreateNode("Hidden");
    hidden->SetActive(false);
    auto n = scene.CreateNode("N");
    auto tag = n->AddComponent<Tag>();
    EXPECT_TRUE(tag->IsActiveAndEnabled());
    n->SetParent(hidden.Get());
    EXPECT_FALSE(tag->IsActiveAndEnabled());
    EXPECT_FALSE(n->ActiveInHierarchy());
    // Reparenting changes the effective state and leaves the node's own flag alone.
    EXPECT_TRUE(n->ActiveSelf());
}

TEST(HierarchyTest, ComponentQueriesWalkDepthFirstParentsFirst) {
    Scene scene;
    auto root = scene.CreateNode("Root");
    auto a = scene.CreateNode("A", root.Get());
    auto a1 = scene.CreateNode("A1", a.Get());
    auto b = scene.CreateNode("B", root.Get());
    auto ta1 = a1->AddComponent<Tag>();
    auto tb = b->AddComponent<Tag>();
    // The tags are added in the order A1, B, A, so the expected A, A1, B can come from the walk
    // and not from the order of addition.
    auto ta = a->AddComponent<Tag>();
    EXPECT_EQ(root->GetComponentInChildren<Tag>(), ta);
    auto all = root->GetComponentsInChildren<Tag>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], ta);
    EXPECT_EQ(all[1], ta1);
    EXPECT_EQ(all[2], tb);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 3u);
    // The search starts at the node itself, and finds its tag although A is inactive at this
    // point.
    EXPECT_EQ(a1->GetComponentInParent<Tag>(), ta1);
    EXPECT_EQ(scene.FindComponents<Tag>(true).size(), 3u);
    EXPECT_FALSE(root->GetComponent<Tag>());
}

TEST(HierarchyTest, RectanglesFollowAnchorsAndPivot) {
    Scene scene;
    auto canvas = scene.CreateNode("Canvas");
    canvas->SetSizeDelta({1920, 1080});
    auto panel = scene.CreateNode("Panel", canvas.Get());
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 size;
        Vec3 local;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {100, 50}, {10, 20, 0}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1900, 1060}, {0, 0, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 100}, {100, 100}, {-955, -535, 0}},
        {"top stretch", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {1920, 80}, {0, 530, 0}},
    };
    // The panel is reused, so every row sets all five properties. Size is anchor span times parent
    // size plus size delta: 1920 - 20 = 1900 when stretched. The bottom-left anchor lies at (-960,
    // -540) from the canvas centre, and the offset of 5 gives (-955, -535).
    for (auto& c : cases) {
        panel->SetAnchorMin(c.anchorMin);
        panel->SetAnchorMax(c.anchorMax);
        panel->SetPivot(c.pivot);
        panel->SetAnchoredPosition(c.anchored);
        panel->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(panel->RectSize(), c.size) << c.what;
        ExpectNear(panel->LocalPosition(), c.local);
        // Goes the other way: writing the local position must give back the anchored position it
        // came from.
        panel->SetLocalPosition(c.local);
        EXPECT_NEAR(panel->AnchoredPosition().x, c.anchored.x, 1e-3f) << c.what;
        EXPECT_NEAR(panel->AnchoredPosition().y, c.anchored.y, 1e-3f) << c.what;
    }
}

TEST(HierarchyTest, WorldTransformComposesRotationAndScale) {
    Scene scene;
    auto parent = scene.CreateNode("P");
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalRotation(Quat::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 1});
    auto child = scene.CreateNode("C", parent.Get());
    child->SetLocalPosition({10, 0, 0});
    // Scale applies first, then rotation, then translation: 10 doubles to 20, a quarter turn puts
    // it on y, and the parent's 100 is added on x.
    ExpectNear(child->Position(), {100, 20, 0});
    ExpectNear(parent->InverseTransformPoint(child->Position()), {10, 0, 0});
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 1});
    ExpectNear(child->Rotation().EulerAngles(), {0, 0, 90});
}

TEST(TimeTest, DeltaIsCappedBeforeScalingAndRealTimeIgnoresTheScale) {
    struct Case {
        float scale;
        double real;
        float game;
    } cases[] = {{1, 0.1, 0.1f}, {0, 0.1, 0}, {100, 0.01, 1.0f}, {1, 2.0, 1.0f / 3}, {100, 2.0, 100.0f / 3}, {1, -1, 0}};
    // The game delta is capped at a third of a second and then scaled, so 2.0 at scale 100 gives
    // 33.3, while 0.01 at scale 100 gives a full 1.0. The unscaled delta keeps the 2.0, and a
    // negative step counts as zero in both.
    for (auto& c : cases) {
        Scene scene;
        scene.GetTime().SetTimeScale(c.scale);
        scene.Frame(c.real);
        EXPECT_NEAR(scene.GetTime().DeltaTime(), c.game, 1e-4f) << c.scale << " " << c.real;
        EXPECT_NEAR(scene.GetTime().UnscaledDeltaTime(), c.real < 0 ? 0 : c.real, 1e-6);
    }
    Scene scene;
    EXPECT_THROW(scene.GetTime().SetTimeScale(-1), std::invalid_argument);
}

TEST(RandomTest, RangesAndSeeding) {
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = engine::Random::Range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        first.push_back(v);
        float f = engine::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    engine::Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(engine::Random::Range(2, 5), first[static_cast<std::size_t>(i)]);
        // The result is dropped, but the draw repeats the call sequence of the first pass, so the
        // integers can line up again.
        engine::Random::Range(-1.0f, 1.0f);
    }
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
    // The upper bound is exclusive for integers; an empty or reversed range yields the lower
    // bound.
    EXPECT_EQ(engine::Random::Range(3, 1), 3);
}
