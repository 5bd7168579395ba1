// Registering for the UI refresh: once per refresh however often an element or a root is marked,
// marks made during a refresh wait for the next one, and two scenes' refreshes keep apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ILayoutElement.h"

using namespace engine;

namespace {

// Counts its refresh steps; registers itself again during the layout step when asked.
class Counting : public Component, public ICanvasElement {
public:
    std::vector<CanvasUpdate> steps;
    bool again = false;
    void Rebuild(CanvasUpdate step) override {
        steps.push_back(step);
        if (again && step == CanvasUpdate::Layout) CanvasUpdateRegistry::Of(GetNode().GetScene()).RegisterElement(*this);
    }
};

// Counts the layout passes of its node as a layout root.
class Sized : public Component, public ILayoutElement {
public:
    int passes = 0;
    void CalculateLayoutInputHorizontal() override { ++passes; }
};

const std::vector<CanvasUpdate> kAllSteps = {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout,
                                             CanvasUpdate::PreRender, CanvasUpdate::LatePreRender};

TEST(CanvasUpdateRegistry, EachMarkCountsOncePerRefreshAndMarksDuringOneWaitForTheNext) {
    Scene scene;
    auto node = Node::Create("E");
    auto e = node->AddComponent<Counting>();
    auto sized = node->AddComponent<Sized>();
    auto& reg = CanvasUpdateRegistry::Of(scene);

    reg.RegisterElement(*e);
    reg.RegisterElement(*e);
    reg.MarkLayoutRoot(*node);
    reg.MarkLayoutRoot(*node);
    reg.PerformUpdate();
    EXPECT_EQ(e->steps, kAllSteps);
    EXPECT_EQ(sized->passes, 1);

    reg.PerformUpdate();  // nothing marked since
    EXPECT_EQ(e->steps.size(), 5u);
    EXPECT_EQ(sized->passes, 1);

    e->steps.clear();
    e->again = true;
    reg.RegisterElement(*e);
    reg.PerformUpdate();
    EXPECT_EQ(e->steps, kAllSteps) << "registered again during the refresh, it is not refreshed twice in it";
    e->again = false;
    e->steps.clear();
    reg.PerformUpdate();
    EXPECT_EQ(e->steps, kAllSteps) << "but in the next one";
}

TEST(CanvasUpdateRegistry, TwoScenesRefreshApart) {
    Scene first;
    auto a = Node::Create("A")->AddComponent<Counting>();
    Scene second;
    auto b = Node::Create("B")->AddComponent<Counting>();
    auto& ra = CanvasUpdateRegistry::Of(first);
    auto& rb = CanvasUpdateRegistry::Of(second);

    ra.RegisterElement(*a);
    rb.RegisterElement(*b);
    rb.PerformUpdate();  // the second's round ends first
    ra.RegisterElement(*a);
    EXPECT_TRUE(a->steps.empty());
    EXPECT_EQ(b->steps.size(), 5u);
    ra.PerformUpdate();
    EXPECT_EQ(a->steps, kAllSteps);
    EXPECT_EQ(b->steps.size(), 5u);
}

}  // namespace
