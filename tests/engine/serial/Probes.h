/*
 * Defines two components for tests that load, store and copy scenes: one carries many kinds of
 * stored field, the other exists to be created earlier. Their hooks append entries to one journal
 * shared by the whole process, so a test can compare the order of calls across nodes. The journal
 * is not emptied between tests by anything here; a test has to clear it first.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Component.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/StoreHooks.h"

namespace probes {

enum class Mood { Calm, Angry };
// Has no FieldEnumNames table, unlike Mood, so a scene file gives its number: 2 is Plain::C, while
// Mood is written as "Angry".
enum class Plain { A, B, C };

// Every hook call of the probes, in order: "Type.Hook:node".
std::vector<std::string>& Journal();

struct Inner : engine::StoreHooks {
    int n = 0;
    std::vector<std::string> tags;
    // Counted here rather than written to the journal, as Inner has no node to name in an entry.
    int afterLoads = 0;
    int beforeStores = 0;

    void Fields(engine::FieldVisitor& v) {
        v.Field("n", n);
        v.Field("tags", tags);
    }
    void OnBeforeStore() override { ++beforeStores; }
    void OnAfterLoad() override { ++afterLoads; }
};

// One field of every stored kind.
class KindsProbe : public engine::Component, public engine::StoreHooks {
public:
    KindsProbe();
    ~KindsProbe() override;
    // Probes that point at each other keep each other alive; tests break the rings at the end.
    static void BreakReferenceRings();

    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    std::optional<std::string> maybe;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Color color;
    engine::Quat q;
    engine::Rect rect;
    Mood mood = Mood::Calm;
    Plain plain = Plain::A;
    std::vector<int> numbers;
    std::vector<bool> bits;
    Inner inner;
    std::vector<Inner> inners;
    std::optional<int> optInt;
    engine::Ref<engine::Node> target;
    engine::Ref<KindsProbe> peer;
    engine::Ref<engine::Sprite> sprite;
    engine::Ref<engine::Texture2D> tex;
    std::vector<engine::Ref<engine::Asset>> assets;

    // Seen in OnAfterLoad: whether the references were already resolved.
    bool targetSetAtAfterLoad = false;

    // The same list serves loading and storing, so these names are the member names in the file. A
    // member of "fields" that is not listed here is refused as an unknown field, and a field left
    // out here would be neither read nor written.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("small", small);
        v.Field("speed", speed);
        v.Field("precise", precise);
        v.Field("label", label);
        v.Field("maybe", maybe);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("color", color);
        v.Field("q", q);
        v.Field("rect", rect);
        v.Field("mood", mood);
        v.Field("plain", plain);
        v.Field("numbers", numbers);
        v.Field("bits", bits);
        v.Field("inner", inner);
        v.Field("inners", inners);
        v.Field("optInt", optInt);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("sprite", sprite);
        v.Field("tex", tex);
        v.Field("assets", assets);
    }
    void OnBeforeStore() override { Journal().push_back("Kinds.OnBeforeStore:" + GetNode().Name()); }
    void OnAfterLoad() override {
        targetSetAtAfterLoad = static_cast<bool>(target);
        Journal().push_back("Kinds.OnAfterLoad:" + GetNode().Name());
    }

protected:
    void OnCreated() override { Journal().push_back("Kinds.OnCreated:" + GetNode().Name()); }
};

// An earlier execution order than KindsProbe.
class EarlyProbe : public engine::Component {
protected:
    void OnCreated() override { Journal().push_back("Early.OnCreated:" + GetNode().Name()); }
};

}  // namespace probes

// These texts are what scene files hold for a Mood; a text outside the table, such as "Sad", is
// refused on loading.
template <>
struct engine::FieldEnumNames<probes::Mood> {
    static constexpr std::pair<probes::Mood, const char*> Values[] = {{probes::Mood::Calm, "Calm"},
                                                                      {probes::Mood::Angry, "Angry"}};
};
