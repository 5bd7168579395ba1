/*
 * Exercises the static helpers of ZHelper, together with LayerMaskExtension and ZCallBack. Tests
 * that touch nodes build their own Scene and call scene.Frame, which both advances the game clock
 * and carries out pending removals. The conversions are mostly driven by tables of inputs and
 * expected results. The GUID counter is shared by the whole process, so its tests either start a
 * fresh process or compare against the first number they read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FormatError.h"
#include "engine/core/Scene.h"
#include "engine/media/ParticleSystem.h"
#include "moxly/LayerMaskExtension.h"
#include "moxly/ZAniSetTime.h"
#include "moxly/ZCallBack.h"
#include "moxly/ZHelper.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::Scene;
using moxly::ZHelper;

TEST(ZHelperTest, DestroyRenamesAndRemovesAfterTheFrame) {
    Scene scene;
    auto root = scene.CreateNode("Root");
    auto n = scene.CreateNode("Thing", root.Get());
    ZHelper::Destroy(n);
    // The rename takes effect at once but the removal waits, so the handle still tests true here
    // and turns false only after scene.Frame.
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
    // The second call meets a node that is already pending; a single frame must still remove it
    // normally.
    ZHelper::Destroy(m);
    scene.Frame(0.1);
    EXPECT_FALSE(m);
}

TEST(ZHelperTest, DestroyRenamesAnObjectWhoseRemovalIsPending) {
    Scene scene;
    auto n = scene.CreateNode("Thing");
    n->Destroy();
    ASSERT_TRUE(n->IsDestroyPending());
    // A removal already requested through the node itself must not make the helper return early,
    // because lookups by the old name would then still succeed until the frame ends.
    ZHelper::Destroy(n);
    EXPECT_EQ(n->Name(), "Destroyed") << "it still exists until the frame's updates end";
    scene.Frame(0.1);
    EXPECT_FALSE(n);
}

TEST(ZHelperTest, EventEntryHoldsExactlyItsCallback) {
    int calls = 0;
    auto entry = ZHelper::EventEntry(engine::EventTriggerType::PointerEnter, [&](engine::PointerEventData&) { ++calls; });
    EXPECT_EQ(entry.eventID, engine::EventTriggerType::PointerEnter);
    // This is an ASSERT because callback[0] is indexed below, which would be out of range on an
    // empty list.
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
    // C is added to the root while its child A is being visited. It shows up last only if the walk
    // reads the child list live; a list or count taken beforehand would miss it.
    ZHelper::Traverse(root.Get(), [&](Node& n) {
        seen.push_back(n.Name());
        if (n.Name() == "A" && !added) {
            added = true;
            scene.CreateNode("C", root.Get());
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"N", "A", "A1", "B", "C"}));

    // One emptiness check at the end covers both calls, the null start and the start at a removed
    // node, so nothing may clear the list between them.
    seen.clear();
    ZHelper::Traverse(nullptr, [&](Node& n) { seen.push_back(n.Name()); });
    root->Destroy();
    scene.Frame(0.1);
    ZHelper::Traverse(root.Get(), [&](Node& n) { seen.push_back(n.Name()); });
    EXPECT_TRUE(seen.empty());
}

// ---- values and conversions

namespace {

// JA = 5 leaves a gap in the values, so 3 can be cast to this type without matching an enumerator.
enum class TestLang { EN, CHS, JA = 5 };

}  // namespace

template <>
struct engine::FieldEnumNames<TestLang> {
    static constexpr std::pair<TestLang, const char*> Values[] = {
        {TestLang::EN, "EN"}, {TestLang::CHS, "CHS"}, {TestLang::JA, "JA"}};
};
// JA has no entry here, which forces GetEnumDes to fall back to the name table above.
template <>
struct engine::EnumDescriptions<TestLang> {
    static constexpr std::pair<TestLang, const char*> Values[] = {{TestLang::EN, "English"}, {TestLang::CHS, "简体中文"}};
};

TEST(ZHelperTest, LinearToTargetStepsByGameTime) {
    Scene scene;
    // The helper takes no time argument, so a frame has to run first to give the clock a step of
    // 0.1.
    scene.Frame(0.1);
    struct Case {
        float now, target, speed, expected;
    };
    // The step is speed times 0.1. From 0 towards 1 at speed 2 it is 0.2; from 0.9 the same step
    // would reach 1.1 and is held at the target 1. The speed stays positive when moving down: -1
    // towards -3 at speed 5 gives -1.5.
    const Case cases[] = {
        {0, 1, 2, 0.2f}, {0.9f, 1, 2, 1}, {1, 0, 2, 0.8f}, {0.5f, 0.5f, 2, 0.5f}, {-1, -3, 5, -1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ZHelper::LinearToTarget(c.now, c.target, c.speed), c.expected, 1e-6f) << c.now << "->" << c.target;
    }
    // The scale is set before the frame, so that this frame's game time step is already zero.
    scene.GetTime().SetTimeScale(0);
    scene.Frame(0.1);
    EXPECT_EQ(ZHelper::LinearToTarget(0, 1, 2), 0) << "a stopped clock does not move";
}

TEST(ZHelperTest, ColorByPercentRamp) {
    using engine::Color;
    const Color black = Color::Black(), white = Color::White();
    // Green has alpha 0 while its neighbours have 1, so a ramp that blended only the three colour
    // channels would fail the second segment case.
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 0}, blue{0, 0, 1, 1};
    struct Case {
        const char* name;
        float nowP;
        std::vector<float> p;
        std::vector<Color> c;
        Color expected;
    };
    // A value between two thresholds blends their colours by its position in that segment. With
    // thresholds 0, 0.5 and 1, the value 0.75 is halfway through the second one, so green and blue
    // mix to (0, 0.5, 0.5, 0.5). Outside the range the end colours hold, and the last one is
    // chosen by the number of thresholds, not of colours.
    const std::vector<Case> cases = {
        {"middle", 0.5f, {0, 1}, {black, white}, {0.5f, 0.5f, 0.5f, 1}},
        {"below the first threshold", -1, {0, 1}, {black, white}, black},
        {"on the first threshold", 0, {0, 1}, {black, white}, black},
        {"on the last threshold", 1, {0, 1}, {black, white}, white},
        {"above the last", 7, {0, 1}, {black, white}, white},
        {"second segment, alpha too", 0.75f, {0, 0.5f, 1}, {red, green, blue}, {0, 0.5f, 0.5f, 0.5f}},
        {"colours beyond the thresholds are unused", 9, {0, 1}, {black, white, red}, white},
        {"one threshold", 0.3f, {0.5f}, {red}, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Color got = ZHelper::ColorByPercent(c.nowP, c.p, c.c);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
    }
}

TEST(ZHelperTest, ColorByPercentBadListsThrowInsteadOfReadingOutside) {
    using engine::Color;
    testing_support::LogCapture log;
    const std::vector<float> none;
    const std::vector<Color> two = {Color::Black(), Color::White()};
    EXPECT_THROW(ZHelper::ColorByPercent(0.5f, none, two), std::out_of_range);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Wrong Color List!"));
    // Without this, the warning from the first call would satisfy the next check.
    log.Clear();
    EXPECT_THROW(ZHelper::ColorByPercent(0.5f, std::vector<float>{0, 1}, std::vector<Color>{}), std::out_of_range);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Wrong Color List!"));
    // Too few colours: only a colour that is actually needed fails.
    const std::vector<float> three = {0, 1, 2};
    // 0.5 lies between thresholds 0 and 1 and needs only the two colours present. 1.5 blends
    // towards the third, and 5 lies past the last threshold and needs the third as well, so both
    // throw.
    EXPECT_NO_THROW(ZHelper::ColorByPercent(0.5f, three, two));
    EXPECT_THROW(ZHelper::ColorByPercent(1.5f, three, two), std::out_of_range);
    EXPECT_THROW(ZHelper::ColorByPercent(5, three, two), std::out_of_range);
}

TEST(ZHelperTest, HexCellChangeNeighbours) {
    using engine::Vec2Int;
    struct Case {
        Vec2Int cell;
        int dir;
        Vec2Int expected;
    };
    // Directions 2 and 5 change only x. The other four change the row, and their x depends on row
    // parity: direction 1 from (2, 3) gives (3, 4), but from (2, 2) it gives (2, 3). In C++ -1 % 2
    // is -1, so comparing the remainder with 1 would take row -1 for even and give (0, 0) instead
    // of (1, 0).
    const Case cases[] = {
        // odd row
        {{2, 3}, 1, {3, 4}}, {{2, 3}, 2, {3, 3}}, {{2, 3}, 3, {3, 2}},
        {{2, 3}, 4, {2, 2}}, {{2, 3}, 5, {1, 3}}, {{2, 3}, 6, {2, 4}},
        // even row
        {{2, 2}, 1, {2, 3}}, {{2, 2}, 2, {3, 2}}, {{2, 2}, 3, {2, 1}},
        {{2, 2}, 4, {1, 1}}, {{2, 2}, 5, {1, 2}}, {{2, 2}, 6, {1, 3}},
        // negative odd rows count as odd
        {{0, -1}, 1, {1, 0}}, {{0, -1}, 4, {0, -2}},
        // other directions leave the cell
        {{2, 3}, 0, {2, 3}}, {{2, 3}, 7, {2, 3}}, {{2, 3}, -1, {2, 3}},
    };
    for (const auto& c : cases) {
        Vec2Int got = ZHelper::HexCellChange(c.cell, c.dir);
        EXPECT_EQ(got, c.expected) << "(" << c.cell.x << "," << c.cell.y << ") dir " << c.dir << " gave (" << got.x
                                   << "," << got.y << ")";
    }
}

// Other tests (or an earlier repetition) may have taken numbers already: only a fresh process
// shows where the count begins.
TEST(ZHelperGuidDeathTest, TheFirstReadsOfAProcessGiveAMillionAndOneThenTwo) {
    // This style runs the test program anew for the child, so the counter starts fresh; a plain
    // fork would inherit numbers already taken.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each number is read in its own statement because the evaluation order of function arguments
    // is unspecified. The child must exit with code 0, and its stderr is matched against the
    // pattern.
    EXPECT_EXIT(
        {
            std::int32_t first = ZHelper::GUID();
            std::int32_t second = ZHelper::GUID();
            std::fprintf(stderr, "guids %d %d\n", first, second);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "guids 1000001 1000002");
}

TEST(ZHelperTest, GuidGivesEachNumberOnceInOrderAcrossThreads) {
    std::int32_t first = ZHelper::GUID();
    EXPECT_GT(first, 1000000);
    EXPECT_EQ(ZHelper::GUID(), first + 1);
    // Sized up front so that threads can write without a lock: thread t fills only slots t * 1000
    // to t * 1000 + 999.
    std::vector<std::int32_t> seen(4000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) seen[static_cast<std::size_t>(t * 1000 + i)] = ZHelper::GUID();
        });
    }
    for (auto& th : threads) th.join();
    std::sort(seen.begin(), seen.end());
    // Two numbers were taken before the threads started, so the sorted 4000 must run from first +
    // 2 to first + 4001 without a gap or duplicate. Anything else drawing a GUID meanwhile would
    // break this.
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], first + 2 + static_cast<std::int32_t>(i));
    EXPECT_EQ(ZHelper::GUID(), first + 4002);
}

TEST(ZHelperTest, GetEnumDesPrefersTheDescription) {
    EXPECT_EQ(ZHelper::GetEnumDes(TestLang::EN), "English");
    EXPECT_EQ(ZHelper::GetEnumDes(TestLang::CHS), "简体中文");
    EXPECT_EQ(ZHelper::GetEnumDes(TestLang::JA), "JA");
    // The order of preference is description, then name, then the plain number.
    EXPECT_EQ(ZHelper::GetEnumDes(static_cast<TestLang>(3)), "3") << "an unnamed value gives its number";
    EXPECT_EQ(ZHelper::GetEnumDes(moxly::ZAniSetTime::Over), "Over") << "names alone, without descriptions";
}

TEST(ZHelperTest, Base64RoundTripsAndRefusesMalformedText) {
    struct Case {
        std::string text, b64;
    };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {"中文", "5Lit5paH"}, {"a\nb", "YQpi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZHelper::Base64Encode(c.text), c.b64);
        EXPECT_EQ(ZHelper::Base64Decode(c.b64), c.text);
    }
    EXPECT_EQ(ZHelper::Base64Decode(" Zm9v\r\nYmFy\t"), "foobar") << "white space is skipped";
    EXPECT_EQ(ZHelper::Base64Decode("/w=="), "\xEF\xBF\xBD") << "a byte that is not UTF-8";
    EXPECT_EQ(ZHelper::Base64Decode("5Lg="), "\xEF\xBF\xBD") << "a cut sequence";
    // Each of the two invalid bytes gets its own replacement character, whereas the cut sequence
    // above gives a single one. The literals are split before "b" because b is a hex digit and
    // would be read as part of the escape.
    EXPECT_EQ(ZHelper::Base64Decode(ZHelper::Base64Encode("a\xC0\xAF" "b")), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
    // Covers wrong lengths, characters outside the standard alphabet (the URL-safe '-' included),
    // too much padding, padding before the end, and text after padding.
    for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9", "Zm-v"}) {
        EXPECT_THROW(ZHelper::Base64Decode(bad), engine::FormatError) << bad;
    }
}

TEST(ZHelperTest, LayerMaskContainsUsesTheLowFiveBits) {
    struct Case {
        std::int32_t mask;
        std::int32_t layer;
        bool expected;
    };
    // Only layer & 31 counts: 33 becomes 1 and -32 becomes 0. Shifting a 32-bit value by those raw
    // amounts would be undefined in C++. INT32_MIN has just bit 31 set, which checks the sign bit.
    const Case cases[] = {
        {0b10, 1, true}, {0b10, 33, true}, {0b10, 0, false}, {0b10, 2, false},
        {INT32_MIN, 31, true}, {1, -32, true}, {-1, 17, true}, {0, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moxly::LayerMaskExtension::Contains(engine::LayerMask(c.mask), c.layer), c.expected)
            << c.mask << " " << c.layer;
    }
}

TEST(ZHelperTest, CallBackRunsByNameOnly) {
    Scene scene;
    auto n = scene.CreateNode("N");
    auto cb = n->AddComponent<moxly::ZCallBack>();
    EXPECT_TRUE(cb->CallBack.empty());
    int a = 0;
    cb->CallBack["a"] = [&] { ++a; };
    // The name exists but holds no function, so finding the key is not reason enough to call it.
    cb->CallBack["empty"] = nullptr;
    cb->InvokeCB("a");
    cb->InvokeCB("A");
    cb->InvokeCB("missing");
    cb->InvokeCB("empty");
    EXPECT_EQ(a, 1);
    // The callback erases its own entry and then still uses its captures, so InvokeCB has to keep
    // the function alive independently of the map while it runs.
    cb->CallBack["self"] = [&] { cb->CallBack.erase("self"); ++a; };
    cb->InvokeCB("self");
    EXPECT_EQ(a, 2);
}

TEST(ZHelperTest, ParticleSetSpeedSkipsInactiveSystems) {
    Scene scene;
    auto root = scene.CreateNode("Root");
    auto own = root->AddComponent<engine::ParticleSystem>();
    auto child = scene.CreateNode("C", root.Get())->AddComponent<engine::ParticleSystem>();
    auto off = scene.CreateNode("Off", root.Get());
    auto hidden = off->AddComponent<engine::ParticleSystem>();
    auto under = scene.CreateNode("Under", off.Get())->AddComponent<engine::ParticleSystem>();
    auto outside = scene.CreateNode("Outside")->AddComponent<engine::ParticleSystem>();
    // Switched off only after both systems below it exist, so they are present and skipped for
    // being inactive, not for being absent.
    off->SetActive(false);
    ZHelper::ParticleSetSpeed(root, 0.25f);
    EXPECT_EQ(own->SimulationSpeed(), 0.25f);
    EXPECT_EQ(child->SimulationSpeed(), 0.25f);
    EXPECT_EQ(hidden->SimulationSpeed(), 1);
    EXPECT_EQ(under->SimulationSpeed(), 1) << "active itself, but under an inactive node";
    EXPECT_EQ(outside->SimulationSpeed(), 1);
    // Unlike Destroy and Traverse, this helper does not accept a null node quietly.
    EXPECT_THROW(ZHelper::ParticleSetSpeed(static_cast<Node*>(nullptr), 1), engine::NullReferenceError);
}
