/*
 * Pins down which component hooks run, in which order and at which moment, from batch loading
 * through activation, frames and destruction to scene teardown. Probe components append a line to
 * a shared journal from every hook, and the tests act on the scene, then take the journal and
 * compare it with the expected lines. Three probe types registered with different execution orders
 * make the sorting visible. Since taking the journal also empties it, each comparison covers what
 * happened after the previous one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "support/LogCapture.h"

using engine::Component;
using engine::Node;
using engine::Ref;
using engine::Scene;

namespace {

// Shared by all probes, so that hooks of different nodes land in one sequence and their relative
// order can be checked.
std::vector<std::string> journal;

// Records every hook as "<node>.<type>.<hook>"; optional actions run inside chosen hooks.
class Probe : public Component {
public:
    // Each action runs after its hook has been noted, so hooks it triggers on other components
    // appear below that line. An action stays set until replaced and runs again each time its hook
    // does.
    std::function<void(Probe&)> onCreated, onActivated, onFrame, onRemoved;

protected:
    void Note(const char* hook) { journal.push_back(GetNode().Name() + "." + TypeName() + "." + hook); }
    void OnCreated() override {
        Note("OnCreated");
        if (onCreated) onCreated(*this);
    }
    void OnActivated() override {
        Note("OnActivated");
        if (onActivated) onActivated(*this);
    }
    void OnStarted() override { Note("OnStarted"); }
    void OnFrame() override {
        Note("OnFrame");
        if (onFrame) onFrame(*this);
    }
    void OnAfterFrame() override { Note("OnAfterFrame"); }
    void OnDeactivated() override { Note("OnDeactivated"); }
    void OnRemoved() override {
        Note("OnRemoved");
        if (onRemoved) onRemoved(*this);
    }
};

// The three types add nothing to the probe; they exist because the execution order is registered
// per type.
class Early : public Probe {};
class Middle : public Probe {};
class Late : public Probe {};

}  // namespace

// Lower values run first: Early has -1001, Late has 10, and Middle falls between them.
ENGINE_REGISTER_COMPONENT(Early, engine::ExecutionOrder::Managers);
ENGINE_REGISTER_COMPONENT(Middle, engine::ExecutionOrder::Default);
ENGINE_REGISTER_COMPONENT(Late, 10);

namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The previous test's scene is destroyed after its body and notes its removals then, so the
    // journal has to be emptied before a new test begins.
    void SetUp() override { journal.clear(); }
    // Swapping with an empty list hands over the lines and clears the journal in one step.
    Lines Take() {
        Lines out;
        out.swap(journal);
        return out;
    }
    Scene scene;
};

}  // namespace

TEST_F(LifecycleTest, LoadCreatesActiveObjectsInExecutionOrderAndStartsBeforeTheFirstFrame) {
    Ref<Node> a, b, hidden;
    {
        // The batch holds back the hooks until it goes out of scope; the inner braces mark that
        // moment.
        Scene::Batch batch(scene);
        a = scene.CreateNode("A");
        // Late is added before Early on purpose, so that the order of addition differs from the
        // execution order.
        a->AddComponent<Late>();
        a->AddComponent<Early>();
        b = scene.CreateNode("B");
        b->AddComponent<Middle>();
        b->AddComponent<Early>();
        hidden = scene.CreateNode("H");
        hidden->SetActive(false);
        hidden->AddComponent<Early>();
        EXPECT_TRUE(journal.empty()) << "no hook runs while the batch is open";
    }
    // Creation and activation run as a pair for each component before the next one's turn.
    // Components of equal order follow the order of their nodes, so A.Early comes before B.Early,
    // and the inactive H contributes nothing.
    EXPECT_EQ(Take(), (Lines{"A.Early.OnCreated", "A.Early.OnActivated", "B.Early.OnCreated", "B.Early.OnActivated",
                             "B.Middle.OnCreated", "B.Middle.OnActivated", "A.Late.OnCreated", "A.Late.OnActivated"}));
    scene.Frame(1.0 / 60);
    // The frame finishes one phase for all components before the next begins, and each phase uses
    // the same sorted order.
    EXPECT_EQ(Take(), (Lines{"A.Early.OnStarted", "B.Early.OnStarted", "B.Middle.OnStarted", "A.Late.OnStarted",
                             "A.Early.OnFrame", "B.Early.OnFrame", "B.Middle.OnFrame", "A.Late.OnFrame",
                             "A.Early.OnAfterFrame", "B.Early.OnAfterFrame", "B.Middle.OnAfterFrame",
                             "A.Late.OnAfterFrame"}));
}

TEST_F(LifecycleTest, ActivationTogglesRunTheirHooksSynchronously) {
    struct Step {
        const char* what;
        std::function<void(Node&, Node&)> act;
        Lines expected;
    };
    Ref<Node> parent, child;
    {
        Scene::Batch batch(scene);
        parent = scene.CreateNode("P");
        // With the parent inactive, closing the batch runs no hook; the first step would otherwise
        // find extra lines in the journal.
        parent->SetActive(false);
        child = scene.CreateNode("C", parent.Get());
        child->AddComponent<Middle>();
    }
    // The steps build on each other, so their order matters. Creation and start appear once in the
    // whole table, while activation and deactivation appear at each change of the effective state.
    // In the step with the inactive child, C is switched off before P is switched on, so C's
    // effective state never changes and no line is expected.
    std::vector<Step> steps = {
        {"first activation creates", [](Node& p, Node&) { p.SetActive(true); }, {"C.Middle.OnCreated", "C.Middle.OnActivated"}},
        {"a frame starts it first", [&](Node&, Node&) { scene.Frame(0.1); },
         {"C.Middle.OnStarted", "C.Middle.OnFrame", "C.Middle.OnAfterFrame"}},
        {"deactivating the parent", [](Node& p, Node&) { p.SetActive(false); }, {"C.Middle.OnDeactivated"}},
        {"no frames while inactive", [&](Node&, Node&) { scene.Frame(0.1); }, {}},
        {"inactive child under active parent", [](Node& p, Node& c) { c.SetActive(false); p.SetActive(true); }, {}},
        {"reactivation does not create again", [](Node&, Node& c) { c.SetActive(true); }, {"C.Middle.OnActivated"}},
        {"started once only", [&](Node&, Node&) { scene.Frame(0.1); }, {"C.Middle.OnFrame", "C.Middle.OnAfterFrame"}},
        {"setting the same flag again does nothing", [](Node& p, Node&) { p.SetActive(true); }, {}},
        {"disabling the component", [&](Node&, Node& c) { c.GetComponent<Middle>()->SetEnabled(false); scene.Frame(0.1); },
         {"C.Middle.OnDeactivated"}},
        {"enabling it again", [](Node&, Node& c) { c.GetComponent<Middle>()->SetEnabled(true); }, {"C.Middle.OnActivated"}},
    };
    for (auto& s : steps) {
        s.act(*parent, *child);
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

TEST_F(LifecycleTest, CreationInsideAnotherComponentsCreationHappensInsideSetActive) {
    Ref<Node> window;
    {
        Scene::Batch batch(scene);
        window = scene.CreateNode("Win");
        window->SetActive(false);
        window->AddComponent<Middle>();
        auto init = scene.CreateNode("Init")->AddComponent<Early>();
        // The window is inactive when the batch closes, so its hooks can come just from this call.
        // They run to completion inside it, which places them between Init's creation and Init's
        // activation.
        init->onCreated = [&](Probe&) { window->SetActive(true); };
    }
    EXPECT_EQ(Take(), (Lines{"Init.Early.OnCreated", "Win.Middle.OnCreated", "Win.Middle.OnActivated",
                             "Init.Early.OnActivated"}));
}

TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectAtLoadAreNotCreatedByALaterBatch) {
    Ref<Node> hidden;
    {
        Scene::Batch batch(scene);
        hidden = scene.CreateNode("H");
        hidden->SetActive(false);
        hidden->AddComponent<Middle>();
    }
    { Scene::Batch batch(scene); scene.CreateNode("Other")->AddComponent<Late>(); }
    // The second batch handles what was added in it and does not pick up the waiting component of
    // H, which is created when its node is activated below.
    EXPECT_EQ(Take(), (Lines{"Other.Late.OnCreated", "Other.Late.OnActivated"}));
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"H.Middle.OnCreated", "H.Middle.OnActivated"}));
}

TEST_F(LifecycleTest, AddComponentAtRunTimeCreatesAtOnceAndStartsNextFrame) {
    auto node = scene.CreateNode("N");
    // Without an open batch, creation and activation have already run when AddComponent returns;
    // the start waits for the next frame.
    auto c = node->AddComponent<Middle>();
    EXPECT_EQ(Take(), (Lines{"N.Middle.OnCreated", "N.Middle.OnActivated"}));
    auto inactive = scene.CreateNode("I");
    inactive->SetActive(false);
    inactive->AddComponent<Late>();
    EXPECT_TRUE(Take().empty());
    scene.Frame(0.1);
    EXPECT_EQ(Take(), (Lines{"N.Middle.OnStarted", "N.Middle.OnFrame", "N.Middle.OnAfterFrame"}));
}

TEST_F(LifecycleTest, ComponentActivatedDuringAFrameStartsTheNextFrame) {
    auto late = scene.CreateNode("L");
    late->SetActive(false);
    late->AddComponent<Late>();
    auto trigger = scene.CreateNode("T")->AddComponent<Early>();
    // Early runs first, so Late is activated before its own turn in the order would come. It is
    // created at once, yet gets no OnFrame until the following frame.
    trigger->onFrame = [&](Probe&) { late->SetActive(true); };
    scene.Frame(0.1);
    Lines first = Take();
    EXPECT_EQ(std::count(first.begin(), first.end(), "L.Late.OnFrame"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "L.Late.OnCreated"), 1);
    scene.Frame(0.1);
    Lines second = Take();
    ASSERT_GE(second.size(), 2u);
    // The start comes ahead of every OnFrame, including that of the trigger, which has the lower
    // execution order.
    EXPECT_EQ(second[0], "L.Late.OnStarted");
}

TEST_F(LifecycleTest, DestroyTakesEffectAfterTheFrameUpdatesWithDescendants) {
    auto parent = scene.CreateNode("P");
    auto child = scene.CreateNode("C", parent.Get());
    auto grand = scene.CreateNode("G", child.Get());
    grand->SetActive(false);
    grand->AddComponent<Late>();  // never created: gets no hook at all
    child->AddComponent<Middle>();
    Ref<Component> childComp = child->GetComponent<Middle>();
    auto killer = scene.CreateNode("K")->AddComponent<Early>();
    bool aliveDuringFrame = false;
    bool foundDuringFrame = false;
    // Samples the handles and the path lookup right after the request, while the frame is still
    // running; both must behave as if nothing had been destroyed.
    killer->onFrame = [&](Probe& self) {
        parent->Destroy();
        aliveDuringFrame = static_cast<bool>(parent) && static_cast<bool>(childComp);
        foundDuringFrame = static_cast<bool>(scene.Find("P/C"));
        self.onFrame = nullptr;
    };
    scene.Frame(0.1);
    Take();
    EXPECT_TRUE(aliveDuringFrame);
    EXPECT_TRUE(foundDuringFrame);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grand);
    EXPECT_FALSE(childComp);
    EXPECT_TRUE(parent == nullptr);
    EXPECT_FALSE(scene.Find("P"));
    // Access through the arrow checks the handle and throws once the object is destroyed, whereas
    // Get() skips that check and still returns the pointer.
    EXPECT_THROW(parent->Name(), engine::NullReferenceError);
    EXPECT_EQ(parent.Get()->Name(), "P") << "memory stays valid while a handle is held";
    // The node holding the killer is the one root left.
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyRunsDeactivationThenRemovalAtTheEndOfTheFrame) {
    auto node = scene.CreateNode("N");
    node->AddComponent<Middle>();
    scene.Frame(0.1);
    Take();
    node->Destroy();
    // The request alone runs no hook. The component still gets its full frame, and then
    // deactivation followed by removal.
    EXPECT_TRUE(Take().empty());
    scene.Frame(0.1);
    EXPECT_EQ(Take(), (Lines{"N.Middle.OnFrame", "N.Middle.OnAfterFrame", "N.Middle.OnDeactivated", "N.Middle.OnRemoved"}));
}

TEST_F(LifecycleTest, RemovingOneComponentKeepsTheNode) {
    auto node = scene.CreateNode("N");
    auto a = node->AddComponent<Middle>();
    node->AddComponent<Late>();
    Take();
    a->Destroy();
    scene.Frame(0.1);
    Lines lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "N.Middle.OnRemoved"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "N.Middle.OnFrame"), 1) << "it still runs the frame it was removed in";
    EXPECT_TRUE(node);
    EXPECT_FALSE(node->GetComponent<Middle>());
    EXPECT_TRUE(node->GetComponent<Late>());
    // A second frame is needed to show the component is gone, since it took part in the one that
    // removed it.
    scene.Frame(0.1);
    lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "N.Middle.OnFrame"), 0);
}

TEST_F(LifecycleTest, RemovalHooksMayDestroyMoreInTheSamePass) {
    auto a = scene.CreateNode("A");
    auto b = scene.CreateNode("B");
    b->AddComponent<Late>();
    // B is marked for destruction while A is being removed. The same pass has to pick it up,
    // because a single frame runs before both handles are checked.
    a->AddComponent<Middle>()->onRemoved = [&](Probe&) { b->Destroy(); };
    a->Destroy();
    scene.Frame(0.1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    testing_support::LogCapture log;
    auto a = scene.CreateNode("A")->AddComponent<Early>();
    auto b = scene.CreateNode("B")->AddComponent<Late>();
    // The throwing component has the lower execution order, so a later OnFrame line from B proves
    // that the loop continued past the exception.
    a->onFrame = [](Probe&) { throw std::runtime_error("boom"); };
    Take();
    scene.Frame(0.1);
    Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "B.Late.OnFrame"), lines.end());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    // The log names the type and the hook as well as the message, so a failure can be traced to
    // its source.
    EXPECT_TRUE(log.Contains("Early.OnFrame"));
}

TEST_F(LifecycleTest, SceneTeardownRemovesEverything) {
    // A separate scene is used here because the fixture's own lives until after the test body and
    // could not be destroyed within it.
    auto s = std::make_unique<Scene>();
    auto n = s->CreateNode("N");
    n->AddComponent<Middle>();
    Take();
    s.reset();
    // Teardown runs the hooks inside the destructor, without a frame. The component was active but
    // never started, and still gets both. The handle outlives its scene and reads as empty.
    EXPECT_EQ(Take(), (Lines{"N.Middle.OnDeactivated", "N.Middle.OnRemoved"}));
    EXPECT_FALSE(n);
}

TEST(TypeRegistryTest, NamesAndOrders) {
    EXPECT_EQ(engine::TypeRegistry::NameOf(typeid(Early)), "Early");
    EXPECT_EQ(engine::TypeRegistry::ExecutionOrderOf(typeid(Early)), -1001);
    EXPECT_EQ(engine::TypeRegistry::ExecutionOrderOf(typeid(Late)), 10);
    auto* info = engine::TypeRegistry::FindByName("Middle");
    // Stops the test here if the lookup failed, as the lines below dereference the result.
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->factory);
    Scene scene;
    // The factory makes a component from the registered name alone, with no node involved; the
    // cast confirms its concrete type.
    auto c = info->factory();
    EXPECT_TRUE(dynamic_cast<Middle*>(c.Get()) != nullptr);
    EXPECT_EQ(engine::TypeRegistry::FindByName("NoSuchType"), nullptr);
}
