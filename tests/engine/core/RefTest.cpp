/*
 * Checks what a handle does once its node is destroyed: a strong handle throws an error naming the
 * node, a weak one locks to nothing. Destruction is asked for first and takes effect in the next
 * frame, so each test calls Destroy, then Frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/WeakRef.h"

using engine::Node;
using engine::Ref;
using engine::Scene;
using engine::WeakRef;

namespace {

std::string DerefMessage(const Ref<Node>& r) {
    try {
        (void)r->Name();
    } catch (const engine::NullReferenceError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(RefTest, NullReferenceErrorsNameTheTypeReadably) {
    Scene scene;
    EXPECT_EQ(DerefMessage(Ref<Node>()), "null reference to Node");
    auto n = scene.CreateNode("Gone");
    n->Destroy();
    scene.Frame(0.1);
    // n is still a handle to the destroyed node, not an empty one, so the message carries the
    // node's name.
    EXPECT_EQ(DerefMessage(n), "reference to destroyed Node 'Gone'");
}

TEST(RefTest, AWeakHandleFollowsTheObjectWithoutKeepingIt) {
    Scene scene;
    WeakRef<Node> weak;
    EXPECT_FALSE(weak.Lock());
    {
        auto n = scene.CreateNode("N");
        weak = WeakRef<Node>(n);
        int refs = n->RefCount();
        EXPECT_EQ(weak.Lock(), n);
        // The handle that Lock returned is gone by the end of its statement, so the count matches
        // again.
        EXPECT_EQ(n->RefCount(), refs) << "the weak handle holds no count";
        n->Destroy();
        EXPECT_TRUE(weak.IsAlive()) << "destruction is pending until the frame's updates end";
        scene.Frame(0.1);
        EXPECT_FALSE(weak.Lock()) << "destroyed while its memory is still held";
    }
    // The last handle went with the block: the memory is gone and the weak handle knows.
    EXPECT_FALSE(weak.Lock());
}
