/*
 * Checks that the first live component of a manager type becomes that type's Ins and that a later
 * one takes its whole node away with it. Destruction is deferred: a node marked for removal stays
 * valid until scene.Frame has run, so the tests look at references both before and after a frame.
 * Ins is shared by all tests in the process, so each test relies on the managers of earlier scenes
 * being gone.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/SceneFile.h"
#include "moxly/ZSingleton.h"

using engine::Ref;
using engine::Scene;

namespace {

class MgrA : public moxly::ZSingleton<MgrA> {
public:
    int awakes = 0;

protected:
    // Counts the runs of the hook, which tells a registered manager (1) from a rejected duplicate
    // (0).
    void AwakeForGame() override { ++awakes; }
};

class MgrB : public moxly::ZSingleton<MgrB> {};

// Shares a node with the duplicate to show that the node goes as a whole, not just the extra
// manager.
class Bystander : public engine::Component {};

}  // namespace

ENGINE_REGISTER_COMPONENT(MgrA, engine::ExecutionOrder::Managers);
ENGINE_REGISTER_COMPONENT(MgrB, engine::ExecutionOrder::Managers);

TEST(ZSingletonTest, ADuplicateRemovesItsWholeObjectAndLeavesTheFirst) {
    Scene scene;
    auto first = scene.CreateNode("Managers")->AddComponent<MgrA>();
    EXPECT_EQ(MgrA::Ins, first);
    EXPECT_EQ(first->awakes, 1);

    auto dupNode = scene.CreateNode("Late");
    auto other = dupNode->AddComponent<Bystander>();
    auto dup = dupNode->AddComponent<MgrA>();
    EXPECT_EQ(dup->awakes, 0);
    EXPECT_EQ(dupNode->Name(), "Destroyed");
    EXPECT_TRUE(dupNode) << "still there until the frame's updates end";
    EXPECT_EQ(MgrA::Ins, first);

    scene.Frame(0.1);
    EXPECT_FALSE(dupNode);
    EXPECT_FALSE(other);
    EXPECT_FALSE(dup);
    EXPECT_EQ(MgrA::Ins, first) << "removing the duplicate leaves Ins alone";
    EXPECT_FALSE(MgrB::Ins) << "each type has its own instance";
}

TEST(ZSingletonTest, DestroyingTheInstanceClearsItAndANewOneRegisters) {
    Scene scene;
    auto n = scene.CreateNode("M");
    n->AddComponent<MgrA>();
    auto b = n->AddComponent<MgrB>();
    n->Destroy();
    scene.Frame(0.1);
    EXPECT_FALSE(MgrA::Ins);
    EXPECT_FALSE(MgrB::Ins);
    // Get must give a real null here, not a pointer to the destroyed manager.
    EXPECT_EQ(MgrA::Ins.Get(), nullptr);

    auto again = scene.CreateNode("M2")->AddComponent<MgrA>();
    EXPECT_EQ(MgrA::Ins, again);
    EXPECT_EQ(again->awakes, 1);
}

TEST(ZSingletonTest, ManagersAreRegisteredBeforeLaterOrdersAreCreated) {
    Scene scene;
    {
        // While the batch is open the new manager has not registered yet; the end of this scope
        // completes it, so Ins is empty inside and set right after.
        Scene::Batch batch(scene);
        scene.CreateNode("M")->AddComponent<MgrA>();
        EXPECT_FALSE(MgrA::Ins);
    }
    EXPECT_TRUE(MgrA::Ins);
}

TEST(ZSingletonTest, InstanceGivesTheLiveManagerOrNamesTheMissingOne) {
    // ADD_FAILURE is reached only if Instance returns, so a missing exception is reported as well
    // as a wrong message.
    auto expectMissing = [] {
        try {
            MgrA::Instance();
            ADD_FAILURE() << "no error";
        } catch (const engine::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), "no MgrA in the scene");
        }
    };
    expectMissing();
    Scene scene;
    auto node = scene.CreateNode("M");
    auto mgr = node->AddComponent<MgrA>();
    EXPECT_EQ(&MgrA::Instance(), mgr.Get());
    node->Destroy();
    EXPECT_EQ(&MgrA::Instance(), mgr.Get()) << "still there until the frame's updates end";
    scene.Frame(0.1);
    expectMissing();
}

// Covers two ways of copying, from stored text and from the live node. Both copies carry a second
// MgrA and must be rejected, while the source keeps its name and stays the instance.
TEST(ZSingletonTest, ADuplicateOnAnInstantiatedCopyIsRenamedToo) {
    Scene scene;
    auto first = scene.CreateNode("Managers")->AddComponent<MgrA>();
    engine::ObjectTemplate tpl(nlohmann::ordered_json::parse(engine::SceneFile::StoreTemplateText(first->GetNode())),
                               "template of Managers");
    auto fromTemplate = engine::SceneFile::Instantiate(tpl);
    auto fromLive = engine::SceneFile::Instantiate(first->GetNode());
    for (const auto& copy : {fromTemplate, fromLive}) {
        EXPECT_EQ(copy->Name(), "Destroyed");
        EXPECT_TRUE(copy) << "still there until the frame's updates end";
    }
    scene.Frame(0.1);
    EXPECT_FALSE(fromTemplate);
    EXPECT_FALSE(fromLive);
    EXPECT_EQ(MgrA::Ins, first);
    EXPECT_EQ(first->GetNode().Name(), "Managers");
}
