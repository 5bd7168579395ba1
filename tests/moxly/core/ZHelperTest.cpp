#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "moxly/ZHelper.h"

using engine::Node;
using engine::Scene;
using moxly::ZHelper;

TEST(ZHelperTest, DestroyRenamesAndRemovesAfterTheFrame) {
    Scene scene;
    auto root = scene.CreateNode("Root");
    auto n = scene.CreateNode("Thing", root.Get());
    ZHelper::Destroy(n);
    EXPECT_TRUE(n);
    EXPECT_EQ(n->Name(), "Destroyed");
    EXPECT_FALSE(root->Find("Thing")) << "the old name no longer finds it";
    EXPECT_TRUE(root->Find("Destroyed"));
    scene.Frame(0.1);
    EXPECT_FALSE(n);
    // Absent, destroyed, or destroyed twice: nothing happens.
    ZHelper::Destroy(static_cast<Node*>(nullptr));
    ZHelper::Destroy(n);
    auto m = scene.CreateNode("M");
    ZHelper::Destroy(m);
    ZHelper::Destroy(m);
    scene.Frame(0.1);
    EXPECT_FALSE(m);
}

TEST(ZHelperTest, EventEntryHoldsExactlyItsCallback) {
    int calls = 0;
    auto entry = ZHelper::EventEntry(engine::EventTriggerType::PointerEnter, [&](engine::PointerEventData&) { ++calls; });
    EXPECT_EQ(entry.eventID, engine::EventTriggerType::PointerEnter);
    ASSERT_EQ(entry.callback.size(), 1u);
    EXPECT_EQ(calls, 0) << "an entry nobody appends never fires";
    engine::PointerEventData data;
    entry.callback[0](data);
    EXPECT_EQ(calls, 1);
}

TEST(ZHelperTest, TraverseVisitsDepthFirstAndSeesChildrenAddedOnTheWay) {
    Scene scene;
    auto root = scene.CreateNode("N");
    auto a = scene.CreateNode("A", root.Get());
    scene.CreateNode("A1", a.Get());
    scene.CreateNode("B", root.Get());
    std::vector<std::string> seen;
    ZHelper::Traverse(root.Get(), [&](Node& n) { seen.push_back(n.Name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"N", "A", "A1", "B"}));

    seen.clear();
    bool added = false;
    ZHelper::Traverse(root.Get(), [&](Node& n) {
        seen.push_back(n.Name());
        if (n.Name() == "A" && !added) {
            added = true;
            scene.CreateNode("C", root.Get());
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"N", "A", "A1", "B", "C"}));

    seen.clear();
    ZHelper::Traverse(nullptr, [&](Node& n) { seen.push_back(n.Name()); });
    root->Destroy();
    scene.Frame(0.1);
    ZHelper::Traverse(root.Get(), [&](Node& n) { seen.push_back(n.Name()); });
    EXPECT_TRUE(seen.empty());
}
