/*
 * Checks dictionaries that keep two copies of their data: a list of entries, which is what scene
 * files hold, and a lookup table rebuilt from that list on loading. Reading or writing by index
 * goes to the list, while at, size and TryGetValue go to the table, so the two can differ until
 * the next store and load. Most tests load a small component from JSON, change it, and send it
 * through a store and load to see which side wins. The boxed variant, where an entry holds several
 * values, and ZDataMeta, a component with two such dictionaries, are checked the same way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/SceneFile.h"
#include "moxly/data/ZDataMeta.h"
#include "moxly/serializable_dict/SerializableDictionary.h"
#include "moxly/serializable_dict/SerializableDictionaryBoxed.h"

using namespace engine;
using namespace moxly::NativeSerializableDictionary;

namespace {

using Text = std::optional<std::string>;

// Carries one dictionary of each kind through scene files. Texts uses optional values so that a
// stored null can be told from an empty string.
class DictHolder : public Component {
public:
    SerializableDictionary<std::string, int> Ints;
    SerializableDictionary<std::string, Text> Texts;
    SerializableDictionaryBoxed<std::string, std::string> Boxed;

    // The same listing serves loading and storing, and the names are the JSON keys used throughout
    // the tests, so a renamed field here would no longer match their texts.
    void Fields(FieldVisitor& v) override {
        v.Field("Ints", Ints);
        v.Field("Texts", Texts);
        v.Field("Boxed", Boxed);
    }
};

// Loads one holder whose fields are the given JSON, the way the game's scene files do.
Ref<DictHolder> Load(Scene& scene, const std::string& fields) {
    // The given text is pasted in unchanged, so it must be a complete JSON object with its own
    // braces, such as {} for a holder without stored entries.
    auto roots = SceneFile::LoadText(
        scene, R"({"nodes": [{"name": "H", "components": [{"type": "DictHolder", "fields": )" + fields + "}]}]}",
        "dict.scene.json");
    return roots.at(0)->GetComponent<DictHolder>();
}

// Stores the holder's node and loads the result again, both hooks running on the way.
Ref<DictHolder> StoreAndLoad(Scene& scene, DictHolder& holder) {
    // The copy is loaded into the same scene next to the original, so the holder passed in remains
    // usable and can be compared with the one returned.
    auto doc = SceneFile::Store({&holder.GetNode()});
    return SceneFile::LoadJson(scene, doc, "again.scene.json").at(0)->GetComponent<DictHolder>();
}

// Builds the fields for Load: {{"a", 1}} becomes {"Ints": {"_keys": [{"_key": "a", "_value":
// 1}]}}. Keys are not escaped, so they must not contain quotes or backslashes. Repeated keys are
// kept, which is why it takes a vector of pairs and not a map.
std::string Ints(const std::vector<std::pair<std::string, int>>& entries) {
    std::string s = R"({"Ints": {"_keys": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) s += ", ";
        s += R"({"_key": ")" + entries[i].first + R"(", "_value": )" + std::to_string(entries[i].second) + "}";
    }
    return s + "]}}";
}

}  // namespace

// Ties the type name in the JSON to the class, which the scene loader needs to create the
// component.
ENGINE_REGISTER_COMPONENT(DictHolder, engine::ExecutionOrder::Default);

// The table takes the first entry of a key that has both a key and a value, while reading by index
// takes the first entry whose key matches. For x = null followed by x = "w", the table holds "w"
// but the index gives no text.
TEST(SerializableDictionary, RebuildAfterLoadTakesTheFirstUsableEntryOfEachKey) {
    struct Case {
        std::string fields;
        std::vector<std::pair<std::string, Text>> table;                 // Texts after loading
        std::vector<std::pair<std::string, std::optional<Text>>> reads;  // nullopt: the read fails
        std::size_t stored;
    };
    // In the first row the entries a=1, b=2, a=3 give the table a=1, b=2: the later a is passed
    // over but stays in the list, so 3 entries are stored.
    const std::vector<Case> cases = {
        {R"({"Texts": {"_keys": [{"_key": "a", "_value": "1"}, {"_key": "b", "_value": "2"}, {"_key": "a", "_value": "3"}]}})",
         {{"a", "1"}, {"b", "2"}}, {{"a", Text("1")}, {"b", Text("2")}}, 3},
        // An absent value: not in the table, yet reading gives it without failing.
        {R"({"Texts": {"_keys": [{"_key": "x", "_value": null}]}})", {}, {{"x", Text()}}, 1},
        {R"({"Texts": {"_keys": [{"_key": "x", "_value": null}, {"_key": "x", "_value": "w"}]}})", {{"x", "w"}},
         {{"x", Text()}}, 2},
        // Keys compare exactly; an absent key matches nothing.
        {R"({"Texts": {"_keys": [{"_key": "a", "_value": "1"}]}})", {{"a", "1"}}, {{"A", std::nullopt}, {"a ", std::nullopt}}, 1},
        {R"({"Texts": {"_keys": [{"_key": null, "_value": "v"}]}})", {}, {{"", std::nullopt}}, 1},
        {R"({})", {}, {{"a", std::nullopt}, {"", std::nullopt}}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Scene scene;
        auto h = Load(scene, c.fields);
        EXPECT_EQ(h->Texts.size(), c.table.size());
        for (auto& [k, v] : c.table) {
            ASSERT_TRUE(h->Texts.ContainsKey(k)) << k;
            EXPECT_EQ(h->Texts.at(k), v);
        }
        for (auto& [k, expected] : c.reads) {
            if (expected) EXPECT_EQ(h->Texts[k], *expected) << k;
            else EXPECT_THROW((void)h->Texts[k], std::out_of_range) << k;
        }
        EXPECT_EQ(h->Texts.StoredEntries().size(), c.stored);
        // Nothing added: storing appends nothing and the list comes back as it was.
        auto again = StoreAndLoad(scene, *h);
        EXPECT_EQ(again->Texts.StoredEntries().size(), c.stored);
        EXPECT_EQ(again->Texts.size(), c.table.size());
    }
}

// Storing compares sizes, not contents. Here the table has 2 pairs against 1 entry, so both pairs
// are appended and the list grows to 1 + 2 = 3, with "a" in it twice.
TEST(SerializableDictionary, StoringAppendsTablePairsOnlyWhenTheTableHoldsMore) {
    Scene scene;
    auto h = Load(scene, Ints({{"a", 1}}));
    h->Ints.emplace("b", 2);  // the table's own add: the list does not follow
    EXPECT_EQ(h->Ints.size(), 2u);
    // The index reads the list, which emplace did not touch, so the key is unknown there although
    // the table has it.
    EXPECT_THROW((void)h->Ints["b"], std::out_of_range);

    auto again = StoreAndLoad(scene, *h);
    const auto& list = again->Ints.StoredEntries();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Key(), "a");
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& e) { return e.Key() == "a"; }), 2);
    EXPECT_EQ(again->Ints.at("a"), 1);
    EXPECT_EQ(again->Ints.at("b"), 2);
    EXPECT_EQ(again->Ints["b"], 2);

    // A table with as many pairs as entries appends nothing, even with other keys.
    auto same = Load(scene, Ints({{"a", 1}, {"b", 2}}));
    // Swaps one key for another so that the table still has 2 pairs against 2 entries; the sizes
    // match and nothing is appended.
    same->Ints.erase("b");
    same->Ints.emplace("c", 3);
    EXPECT_EQ(StoreAndLoad(scene, *same)->Ints.StoredEntries().size(), 2u);
}

TEST(SerializableDictionary, WriteByKeyChangesTheListNotTheTableUntilReloaded) {
    Scene scene;
    auto h = Load(scene, Ints({{"a", 1}, {"a", 7}}));
    // Changes the first entry with this key and no other: the list goes from 1, 7 to 5, 7, while
    // the table keeps 1 until it is rebuilt.
    h->Ints["a"] = 5;
    EXPECT_EQ(h->Ints["a"], 5);
    int fromTable = 0;
    EXPECT_TRUE(h->Ints.TryGetValue("a", fromTable));
    EXPECT_EQ(fromTable, 1);
    EXPECT_EQ(h->Ints.StoredEntries()[1].Value(), 7);
    // Unlike std::map, the index does not insert an unknown key; it throws and leaves the list as
    // it was.
    EXPECT_THROW(h->Ints["z"] = 1, std::out_of_range);
    EXPECT_EQ(h->Ints.StoredEntries().size(), 2u);

    // The table has 1 pair against 2 entries, so storing appends nothing, and the rebuilt table
    // takes the 5 from the first entry.
    auto again = StoreAndLoad(scene, *h);
    EXPECT_EQ(again->Ints.at("a"), 5);
}

TEST(SerializableDictionary, AddFillsBothAndRefusesAKeyTheTableHas) {
    SerializableDictionary<std::string, int> d;
    d.Add("a", 1);
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(d.StoredEntries().size(), 1u);
    // The key has to be refused before the list is touched, otherwise the list would gain an entry
    // that the table lacks; the size check below guards that order.
    EXPECT_THROW(d.Add("a", 2), std::invalid_argument);
    EXPECT_EQ(d.StoredEntries().size(), 1u);
    EXPECT_EQ(d["a"], 1);

    SerializableKVP<std::string, int> kvp("k", 3);
    // A single entry has one value, so its index accepts whatever key it is given and returns that
    // value.
    EXPECT_EQ(kvp["ignored"], 3);
    kvp.SetValue(4);
    EXPECT_EQ(kvp.Value(), 4);
}

// An entry is itself a vector, filled from its stored values when the table is rebuilt. The table
// takes the first value, so k with "p", "q" is looked up as "p"; m has no value and is left out,
// and the second k is skipped.
TEST(SerializableDictionaryBoxed, FirstValueInTheTableAndTheEntryOwnItemsFilled) {
    Scene scene;
    auto h = Load(scene, R"({"Boxed": {"_keys": [{"_key": "k", "_values": ["p", "q"]}, {"_key": "m", "_values": []},
                                               {"_key": "k", "_values": ["r"]}]}})");
    EXPECT_EQ(h->Boxed.size(), 1u);
    EXPECT_EQ(h->Boxed.at("k"), "p");
    EXPECT_FALSE(h->Boxed.count("m"));
    const auto& list = h->Boxed.StoredEntries();
    ASSERT_EQ(list.size(), 3u);
    // The cast compares the entry's own items, the vector it derives from, and not the stored
    // values that Values() returns.
    EXPECT_EQ(static_cast<const std::vector<std::string>&>(list[0]), (std::vector<std::string>{"p", "q"}));
    EXPECT_TRUE(list[1].empty());
    EXPECT_TRUE(list[2].empty());  // skipped: its key was taken
    EXPECT_THROW((void)list[1].Value(), std::out_of_range);
    // The key is ignored here as well; the number picks the value, and leaving it out returns them
    // all.
    EXPECT_EQ(list[0].At("x", 1), "q");
    EXPECT_THROW((void)list[0].At("x", 2), std::out_of_range);
    EXPECT_EQ(list[0].At("x"), (std::vector<std::string>{"p", "q"}));

    SerializableDictionaryBoxed<std::string, std::string> d;
    d.Add("a", "1");
    EXPECT_THROW(d.Add("a", "2"), std::invalid_argument);
    ASSERT_EQ(d.StoredEntries().size(), 1u);
    EXPECT_EQ(d.StoredEntries()[0].Values(), std::vector<std::string>{"1"});
    SerializableKVPBoxed<std::string, int> shared("k", std::vector<int>{1, 2});
    EXPECT_EQ(shared.Value(), 1);
    // Making an entry from a list sets its values but not its own items, so the entry looks empty
    // even though Value() gives 1.
    EXPECT_TRUE(shared.empty());
}

TEST(ZDataMeta, LoadsItsTwoDictionariesFromASceneFile) {
    Scene scene;
    auto roots = SceneFile::LoadText(scene, R"({"nodes": [{"name": "M", "components": [{"type": "ZDataMeta", "fields": {
        "StrValues": {"_keys": [{"_key": "who", "_value": "阿杰"}]},
        "IntValues": {"_keys": [{"_key": "n", "_value": 3}, {"_key": "n", "_value": 4}]}}}]}]})",
                                     "meta.scene.json");
    auto meta = roots.at(0)->GetComponent<moxly::ZDataMeta>();
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->StrValues.at("who"), "阿杰");
    // The key n is stored with 3 and then 4, and the earlier entry wins, as in the plain
    // dictionary; both entries stay in the list.
    EXPECT_EQ(meta->IntValues.at("n"), 3);
    EXPECT_EQ(meta->IntValues.StoredEntries().size(), 2u);
    EXPECT_EQ(meta->TypeName(), "ZDataMeta");

    // A text value can be absent: the table leaves it out, reading it gives no text, and it
    // is stored as null again.
    auto absent = SceneFile::LoadText(scene, R"({"nodes": [{"name": "M", "components": [{"type": "ZDataMeta", "fields": {
        "StrValues": {"_keys": [{"_key": "x", "_value": null}, {"_key": "x", "_value": "w"}]}}}]}]})",
                                      "absent.scene.json")
                      .at(0)
                      ->GetComponent<moxly::ZDataMeta>();
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->StrValues.at("x"), "w");
    EXPECT_FALSE(absent->StrValues["x"].has_value());
    // The table's 1 pair does not exceed the 2 entries, so the list is written unchanged, null
    // first, and the reloaded component gives the same two answers.
    const auto doc = SceneFile::Store({&absent->GetNode()});
    auto again = SceneFile::LoadJson(scene, doc, "again.scene.json").at(0)->GetComponent<moxly::ZDataMeta>();
    EXPECT_FALSE(again->StrValues["x"].has_value());
    EXPECT_EQ(again->StrValues.at("x"), "w");
}
