/*
 * Exercises the ZMgrEvent bus, where handlers are registered under a payload type in either a
 * temporary or a persistent list. Dispatch runs the temporary handlers, then the persistent ones,
 * and returns what the first temporary handler gave. Handlers write to a shared journal, so a test
 * can check who ran and in which order. The fixture gives each test a fresh scene and bus, and
 * tests that need an unused bus midway build a second scene.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "moxly/managers/ZMgrEvent.h"

using moxly::ZEventHandler;
using moxly::ZMgrEvent;

namespace {

// Ping and Pong carry no data; they serve as two distinct types to register under.
struct Ping {};
struct Pong {};
struct WithFields {
    std::string BlockPath;
    int Max = 0;
};

// Handlers with members, so that equality by (object, method) can be checked.
struct Listener {
    std::string name;
    // Not owned: the journal must outlive the listener and every handler made from it.
    std::vector<std::string>* journal;
    int seen = 0;
    // Returns nothing, so as a first temporary handler it leaves Dispatch with an empty result,
    // unlike Answer.
    void Hear(std::any&) {
        ++seen;
        journal->push_back(name);
    }
    std::any Answer(std::any&) {
        journal->push_back(name);
        return std::string(name);
    }
    void Other(std::any&) { journal->push_back(name + "-other"); }
};

// A component listener that writes outside itself, so nothing keeps it alive but the bus.
class HearingComponent : public engine::Component {
public:
    int* heard = nullptr;
    // When set, this closes a cycle: the bus holds the handler, the handler holds this component,
    // and the component holds the bus.
    engine::Ref<ZMgrEvent> bus;
    std::shared_ptr<int> memory = std::make_shared<int>(0);  // expires when the component is freed
    void Hear() { ++*heard; }
};

class ZMgrEventTest : public ::testing::Test {
protected:
    void SetUp() override { bus = scene.CreateNode("Managers")->AddComponent<ZMgrEvent>(); }
    // Declared before the bus handle, so it is destroyed after it.
    engine::Scene scene;
    engine::Ref<ZMgrEvent> bus;
    std::vector<std::string> journal;
    Listener a{"a", &journal};
    Listener b{"b", &journal};
};

}  // namespace

TEST_F(ZMgrEventTest, TheFirstTemporaryHandlerGivesTheResult) {
    struct Case {
        const char* what;
        std::vector<ZEventHandler> temp, persist;
        std::vector<std::string> ran;
        std::string result;  // empty: nothing
    };
    // The result is tied to position, not to the first value found: when Hear comes first and
    // Answer second, the dispatch still returns nothing. Persistent handlers never supply the
    // result, even when no temporary handler exists.
    std::vector<Case> cases = {
        {"no handler", {}, {}, {}, ""},
        {"first answers", {ZEventHandler::Of(&a, &Listener::Answer), ZEventHandler::Of(&b, &Listener::Hear)}, {}, {"a", "b"}, "a"},
        {"first gives nothing, second a value", {ZEventHandler::Of(&a, &Listener::Hear), ZEventHandler::Of(&b, &Listener::Answer)}, {}, {"a", "b"}, ""},
        {"only persistent handlers", {}, {ZEventHandler::Of(&a, &Listener::Answer), ZEventHandler::Of(&b, &Listener::Answer)}, {"a", "b"}, ""},
        {"temporary before persistent", {ZEventHandler::Of(&b, &Listener::Hear)}, {ZEventHandler::Of(&a, &Listener::Answer)}, {"b", "a"}, ""},
        {"same handler twice runs twice", {ZEventHandler::Of(&a, &Listener::Answer), ZEventHandler::Of(&a, &Listener::Answer)}, {}, {"a", "a"}, "a"},
    };
    for (auto& c : cases) {
        // A new bus for each case keeps earlier registrations from running again; the journal is
        // shared and therefore cleared by hand.
        engine::Scene s;
        auto bus2 = s.CreateNode("M")->AddComponent<ZMgrEvent>();
        for (auto& h : c.temp) bus2->Regist<Ping>(h);
        for (auto& h : c.persist) bus2->RegistPersist<Ping>(h);
        journal.clear();
        std::any r = bus2->Dispatch<Ping>();
        EXPECT_EQ(journal, c.ran) << c.what;
        if (c.result.empty()) EXPECT_FALSE(r.has_value()) << c.what;
        else EXPECT_EQ(ZMgrEvent::Unbox<std::string>(r), c.result) << c.what;
    }
}

TEST_F(ZMgrEventTest, HandlersMadeAnewForTheSameMethodAndObjectAreEqual) {
    // Equality compares object and method, so code can unregister with a handler built on the
    // spot. One made from a lambda equals only its own copies, so the caller has to keep it in
    // order to remove it.
    EXPECT_TRUE(ZEventHandler::Of(&a, &Listener::Hear) == ZEventHandler::Of(&a, &Listener::Hear));
    EXPECT_FALSE(ZEventHandler::Of(&a, &Listener::Hear) == ZEventHandler::Of(&b, &Listener::Hear));
    EXPECT_FALSE(ZEventHandler::Of(&a, &Listener::Hear) == ZEventHandler::Of(&a, &Listener::Other));
    auto lambda = ZEventHandler::From([](std::any&) {});
    auto copy = lambda;
    EXPECT_TRUE(lambda == copy);
    EXPECT_FALSE(lambda == ZEventHandler::From([](std::any&) {}));
    // A method needs an object to run on.
    EXPECT_THROW(ZEventHandler::Of(static_cast<Listener*>(nullptr), &Listener::Hear), engine::NullReferenceError);

    // The temporary list starts as a, a, b and the persistent one as b. Removing one a and then
    // the temporary b leaves a and b, one in each list. Were the persistent list touched as well,
    // b would be missing from the journal.
    bus->Regist<Ping>(ZEventHandler::Of(&a, &Listener::Hear));
    bus->Regist<Ping>(ZEventHandler::Of(&a, &Listener::Hear));
    bus->Regist<Ping>(ZEventHandler::Of(&b, &Listener::Hear));
    bus->RegistPersist<Ping>(ZEventHandler::Of(&b, &Listener::Hear));
    bus->Unregist<Ping>(ZEventHandler::Of(&a, &Listener::Hear));    // one of the two
    bus->Unregist<Ping>(ZEventHandler::Of(&b, &Listener::Other));   // another method: nothing
    bus->Unregist<Pong>(ZEventHandler::Of(&a, &Listener::Hear));     // unknown type: nothing
    bus->Unregist<Ping>(ZEventHandler::Of(&b, &Listener::Hear));    // temporary only
    bus->Dispatch<Ping>();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ZMgrEventTest, EveryHandlerGetsItsOwnCopyOfThePayload) {
    std::vector<std::string> seenPaths;
    // Takes the payload by non-const reference and changes it, so a payload shared between
    // handlers would show "changed" from the second call on.
    auto change = ZEventHandler::From([&](WithFields& p) {
        seenPaths.push_back(p.BlockPath);
        p.BlockPath = "changed";
        p.Max = 99;
    });
    bus->Regist<WithFields>(change);
    bus->Regist<WithFields>(change);
    bus->RegistPersist<WithFields>(change);
    WithFields param{"Start/10001", 3};
    bus->Dispatch(param);
    EXPECT_EQ(seenPaths, (std::vector<std::string>{"Start/10001", "Start/10001", "Start/10001"}));
    EXPECT_EQ(param.BlockPath, "Start/10001");
    EXPECT_EQ(param.Max, 3);

    std::vector<int> maxes;
    // Takes the box itself instead of the payload type. The earlier handlers are still registered
    // and set Max to 99 before this one runs, so reading 0 again depends on separate copies.
    bus->Regist<WithFields>(ZEventHandler::From([&](const std::any& box) { maxes.push_back(std::any_cast<const WithFields&>(box).Max); }));
    bus->Dispatch<WithFields>();
    EXPECT_EQ(maxes, std::vector<int>{0}) << "a payload given no value is the default one";
}

TEST_F(ZMgrEventTest, TheWalkIsLiveOverTheCurrentList) {
    // A handler registering another for the same type makes it run in the same dispatch.
    bus->Regist<Ping>(ZEventHandler::From([&]() {
        journal.push_back("adder");
        // This appends on each run, so the test dispatches only once; a second dispatch would add
        // another b.
        bus->Regist<Ping>(ZEventHandler::Of(&b, &Listener::Hear));
    }));
    bus->Dispatch<Ping>();
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "b"}));

    // A handler removing itself shifts the rest: the next one is skipped this time.
    engine::Scene s;
    auto bus2 = s.CreateNode("M")->AddComponent<ZMgrEvent>();
    journal.clear();
    // A named method is used because the handler must build an equal one to remove itself, which a
    // lambda made on the spot could not do.
    struct SelfRemover {
        ZMgrEvent* bus;
        std::vector<std::string>* journal;
        void Run(std::any&) {
            journal->push_back("self");
            bus->Unregist<Pong>(ZEventHandler::Of(this, &SelfRemover::Run));
        }
    } remover{bus2.Get(), &journal};
    bus2->Regist<Pong>(ZEventHandler::Of(&remover, &SelfRemover::Run));
    bus2->Regist<Pong>(ZEventHandler::Of(&a, &Listener::Hear));
    bus2->Regist<Pong>(ZEventHandler::Of(&b, &Listener::Hear));
    bus2->Dispatch<Pong>();
    // The list starts as self, a, b. Entry 0 removes itself, which moves a to position 0 and b to
    // position 1, and the walk goes on at 1. The second dispatch starts over and reaches both.
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "b"}));
    journal.clear();
    bus2->Dispatch<Pong>();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ZMgrEventTest, AHandlerOutlivingItsComponentIsStillSafeToRun) {
    int heard = 0;
    {
        auto node = scene.CreateNode("Listener");
        auto listener = node->AddComponent<HearingComponent>();
        listener->heard = &heard;
        bus->Regist<Ping>(ZEventHandler::Of(listener.Get(), &HearingComponent::Hear));
        // The local handles end with this block, so afterwards the handler in the bus is what
        // keeps the component's memory valid. Being removed from the scene does not unregister it,
        // and it is still called.
        node->Destroy();
    }
    scene.Frame(0.1);
    scene.Frame(0.1);
    bus->Dispatch<Ping>();
    EXPECT_EQ(heard, 1);

    // A listener that holds the bus as well is let go with it (no cycle outlives the scene).
    std::weak_ptr<int> holderMemory;
    {
        engine::Scene other;
        auto otherBus = other.CreateNode("Managers")->AddComponent<ZMgrEvent>();
        auto holder = other.CreateNode("Holder")->AddComponent<HearingComponent>();
        holder->heard = &heard;
        holder->bus = otherBus;
        otherBus->Regist<Ping>(ZEventHandler::Of(holder.Get(), &HearingComponent::Hear));
        // Copied into a weak pointer, which observes the memory without prolonging its life and
        // can be examined once the block has ended.
        holderMemory = holder->memory;
        otherBus->Dispatch<Ping>();
        EXPECT_EQ(heard, 2);
    }
    // The local handles go first and the scene last. Reference counts alone could not free the
    // cycle of bus, handler and component, so tearing down the scene has to break it.
    EXPECT_TRUE(holderMemory.expired()) << "the bus and its listener keep each other alive after the scene";
}

TEST_F(ZMgrEventTest, AThrowingHandlerEndsTheDispatch) {
    bus->Regist<Ping>(ZEventHandler::From([]() { throw std::runtime_error("handler failed"); }));
    bus->Regist<Ping>(ZEventHandler::Of(&a, &Listener::Hear));
    bus->RegistPersist<Ping>(ZEventHandler::Of(&b, &Listener::Hear));
    // The exception reaches the caller of Dispatch unchanged and skips the rest of both lists,
    // persistent handlers included.
    EXPECT_THROW(bus->Dispatch<Ping>(), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ZMgrEventTest, CleanTempDropsTemporaryListsOnly) {
    bus->Regist<Ping>(ZEventHandler::Of(&a, &Listener::Answer));
    bus->RegistPersist<Pong>(ZEventHandler::Of(&b, &Listener::Hear));
    bus->CleanTemp();
    EXPECT_FALSE(bus->Dispatch<Ping>().has_value());
    bus->Dispatch<Pong>();
    EXPECT_EQ(journal, std::vector<std::string>{"b"});
    // Registering again after the clean must work as for a type never seen before, and the new
    // handler gives the result once more.
    bus->Regist<Ping>(ZEventHandler::Of(&a, &Listener::Answer));
    EXPECT_EQ(ZMgrEvent::Unbox<std::string>(bus->Dispatch<Ping>()), "a");
}

TEST_F(ZMgrEventTest, UnboxingAMissingOrWrongResultIsAClearError) {
    std::any nothing = bus->Dispatch<Ping>();
    EXPECT_THROW(ZMgrEvent::Unbox<bool>(nothing), std::logic_error);
    bus->Regist<Ping>(ZEventHandler::From([]() { return 5; }));
    // The box holds an int, and unboxing does not convert: asking for bool fails even though 5
    // would convert to bool in plain C++.
    EXPECT_THROW(ZMgrEvent::Unbox<bool>(bus->Dispatch<Ping>()), std::logic_error);
    EXPECT_EQ(ZMgrEvent::Unbox<int>(bus->Dispatch<Ping>()), 5);
    // A payload handler given the wrong payload type fails clearly instead of reading garbage.
    auto typed = ZEventHandler::From([](WithFields&) {});
    std::any wrong = Ping{};
    // The handler is called directly, without the bus choosing it by type. The error here is
    // std::bad_any_cast, which does not derive from std::logic_error, so code catching Unbox
    // failures will not catch this one.
    EXPECT_THROW(typed(wrong), std::bad_any_cast);
}
