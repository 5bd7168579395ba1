#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/serial/FieldVisitor.h"

using engine::Ref;

namespace {

struct Holder {
    Ref<engine::Node> target;
    void Fields(engine::FieldVisitor& v) { v.Field("target", target); }
};

class Linked : public engine::Component {
public:
    Ref<Linked> peer;
    std::vector<Ref<engine::Node>> nodes;
    std::optional<Holder> holder;
    int count = 3;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("peer", peer);
        v.Field("nodes", nodes);
        v.Field("holder", holder);
        v.Field("count", count);
    }
};

}  // namespace

// Two components that refer to each other would keep each other's memory forever; once
// destroyed they let go of every handle among their stored fields (the leak checker in the
// sanitizer build would report them otherwise).
TEST(ReleaseReferencesTest, DestroyedComponentsDropTheHandlesInTheirFields) {
    engine::Scene scene;
    auto na = scene.CreateNode("A");
    auto nb = scene.CreateNode("B");
    auto a = na->AddComponent<Linked>();
    auto b = nb->AddComponent<Linked>();
    a->peer = b;
    b->peer = a;
    a->nodes = {nb, na};
    a->holder = Holder{nb};
    na->Destroy();
    scene.Frame(0.1);
    EXPECT_FALSE(a);
    EXPECT_EQ(a.Get()->peer.Get(), nullptr);
    ASSERT_EQ(a.Get()->nodes.size(), 2u);
    EXPECT_EQ(a.Get()->nodes[0].Get(), nullptr);
    EXPECT_EQ(a.Get()->holder->target.Get(), nullptr);
    EXPECT_EQ(a.Get()->count, 3) << "plain values are left as they were";
    EXPECT_TRUE(b) << "the living side keeps its handle until it goes too";
    EXPECT_EQ(b->peer.Get(), a.Get());
}
