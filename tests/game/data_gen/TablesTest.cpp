/*
 * Tests the tables that hold the records, first singly and then as the full set built by
 * cfg::Tables. Single tables are made straight from JSON arrays to check order, lookup and error
 * messages. The full set gets its JSON through FakeLoader, which notes each requested file before
 * serving it, so the tests can tell how far the building went. Errors are told apart by type:
 * SerializationError for bad rows, std::invalid_argument for duplicate ids, std::out_of_range for
 * failed lookups and JsonParseError for broken JSON.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/JsonNode.h"
#include "engine/json/JsonParseError.h"
#include "game/data/gen/Tables.h"

using engine::JsonNode;

namespace {

// The entries stand in the order of cfg::Tables::FileNames, because FakeLoader pairs the two by
// index. A table added there needs its entry at the same position here.
const char* const kValid[] = {
    R"([{"ID":"lily","Name":"莉莉安","Icon":"h","Spine":"s","Comment":""}])",
    R"([{"ID":"lily_01","Character":"lily","Description":"d"}])",
    R"([{"ID":101,"Name":"月光草","Icon":"i"}])",
    R"([{"ID":"k","Translated":"t"}])",
    R"([{"ID":201,"Name":"n","Icon":"i","IconBook":"b","Usage":"u","MaterialDescription":"m","Materials":[101,101]}])",
    R"([{"ID":1,"MoodMax":1,"CleanessMax":1,"SatietyMax":1,"GuestMax":1,"StagePrice":1,"ObstaclePrice":[]}])",
    R"([{"ID":"lily1-a","Time":"t","Question":"q","Answer":"是","ClueID":"lily_01"}])",
};

// Serves the valid files, with some replaced, and records which files were asked for.
struct FakeLoader {
    // Keyed by file name without folder or extension, such as "tbclue". Fill it before the tables
    // are built.
    std::map<std::string, std::string> replaced;
    std::vector<std::string> asked;

    cfg::Tables::Loader Get() {
        // The function holds a pointer to this loader, so the loader must outlive every call made
        // through it.
        return [this](const std::string& file) {
            // Noted before anything can throw, so a file that fails to parse still appears as the
            // last one asked for.
            asked.push_back(file);
            // A replacement takes precedence over the valid text of the same name.
            if (auto it = replaced.find(file); it != replaced.end()) return JsonNode::Parse(it->second, file);
            for (std::size_t i = 0; i < cfg::Tables::FileNames.size(); ++i)
                if (cfg::Tables::FileNames[i] == file) return JsonNode::Parse(kValid[i], file);
            // Reached for a name that is neither replaced nor listed in FileNames.
            throw std::runtime_error("no file " + file);
        };
    }
};

}  // namespace

// The ids 30, -4 and 12 are in neither rising nor falling order, so a list sorted by id would be
// noticed.
TEST(ConfigTable, ListInFileOrderAndMapById) {
    const cfg::TbItem items(JsonNode::Parse(
        R"([{"ID":30,"Name":"c","Icon":""},{"ID":-4,"Name":"a","Icon":""},{"ID":12,"Name":"b","Icon":""}])"));
    ASSERT_EQ(items.DataList().size(), 3u);
    EXPECT_EQ(items.DataList()[0]->Name, "c");
    EXPECT_EQ(items.DataList()[1]->ID, -4);
    EXPECT_EQ(items.DataMap().size(), 3u);
    // Addresses are compared, not contents: the list and the lookup must lead to the same record
    // object.
    EXPECT_EQ(&items[12], items.DataList()[2]);
    EXPECT_EQ(&items.Get(-4), items.DataList()[1]);
    EXPECT_EQ(items.GetOrDefault(30), items.DataList()[0]);
    // An unknown id gives null here, while the index operator below throws for the same id.
    EXPECT_EQ(items.GetOrDefault(31), nullptr);
    try {
        items[31];
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "TbItem: no record with ID 31");
    }
    // An empty array is a valid table, and lookups in it behave as for an unknown id.
    const cfg::TbChara charas(JsonNode::Parse("[]"));
    EXPECT_TRUE(charas.DataList().empty());
    EXPECT_EQ(charas.GetOrDefault("lily"), nullptr);
    try {
        charas["lily"];
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        // String ids are quoted in the message, unlike the number in the TbItem message above.
        EXPECT_STREQ(e.what(), "TbChara: no record with ID \"lily\"");
    }
}

TEST(ConfigTable, MalformedFiles) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Rows are counted from 0, so a bad second element is reported as row 1. A fault inside a
    // record keeps the record's own message after the row number.
    const std::vector<Case> serialisation = {
        {R"({"ID":"a","Character":"b","Description":"c"})", "TbClue: expected an array of records, got an object"},
        {"null", "TbClue: expected an array of records, got null"},
        {R"("[]")", "got a string"},
        {R"([{"ID":"a","Character":"b","Description":"c"},5])", "TbClue row 1: expected an object, got a number"},
        {R"([[],{"ID":"a","Character":"b","Description":"c"}])", "TbClue row 0: expected an object, got an array"},
        {R"([null])", "TbClue row 0: expected an object, got null"},
        {R"([{"ID":"a","Character":"b","Description":"c"},{"ID":"b","Character":"b"}])",
         R"(TbClue row 1: Clue: member "Description" is missing)"},
    };
    for (const auto& c : serialisation) {
        SCOPED_TRACE(c.json);
        try {
            // Only the construction matters, as the table must throw before it can be used.
            cfg::TbClue table(JsonNode::Parse(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const cfg::SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // Duplicate IDs, also where two numbers read as the same integer.
    EXPECT_THROW(cfg::TbClue(JsonNode::Parse(R"([{"ID":"a","Character":"","Description":""},
                                                 {"ID":"a","Character":"","Description":""}])")),
                 std::invalid_argument);
    try {
        // 5.9 is cut to 5 when it is read, so the second row collides with the first although the
        // numbers in the file differ.
        cfg::TbItem(JsonNode::Parse(R"([{"ID":5,"Name":"","Icon":""},{"ID":5.9,"Name":"","Icon":""}])"));
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TbItem row 1: duplicate ID 5");
    }
    // IDs differing in case are different.
    EXPECT_NO_THROW(cfg::TbClue(JsonNode::Parse(R"([{"ID":"a","Character":"","Description":""},
                                                    {"ID":"A","Character":"","Description":""}])")));
}

TEST(ConfigTables, BuildsEveryTableInOrder) {
    FakeLoader loader;
    const cfg::Tables tables(loader.Get());
    // Compares the whole list, so a file asked for twice or in another order fails as well.
    EXPECT_EQ(loader.asked, (std::vector<std::string>{"tbchara", "tbclue", "tbitem", "tblocale", "tbproduct",
                                                      "tbsyssetting", "tbtarot"}));
    EXPECT_EQ(tables.TbChara["lily"].Name, "莉莉安");
    EXPECT_EQ(tables.TbClue["lily_01"].Character, "lily");
    EXPECT_EQ(tables.TbItem[101].Name, "月光草");
    EXPECT_EQ(tables.TbLocale["k"].Translated, "t");
    // Product 201 names material 101 twice, and both entries must survive.
    EXPECT_EQ(tables.TbProduct[201].Materials, (std::vector<std::int32_t>{101, 101}));
    EXPECT_TRUE(tables.TbSysSetting[1].ObstaclePrice.empty());
    EXPECT_EQ(tables.TbTarot["lily1-a"].Answer, "是");
}

TEST(ConfigTables, TheFirstFailureAbandonsTheRest) {
    {
        // A bad clue file: the characters were built, the items never asked for.
        FakeLoader loader;
        // The row lacks Description, so the JSON parses but the record cannot be built.
        loader.replaced["tbclue"] = R"([{"ID":"lily_01","Character":"lily"}])";
        EXPECT_THROW(cfg::Tables{loader.Get()}, cfg::SerializationError);
        EXPECT_EQ(loader.asked, (std::vector<std::string>{"tbchara", "tbclue"}));
    }
    {
        // What the loader raises passes through unchanged.
        FakeLoader loader;
        // This is not JSON at all, so the error arises inside the loader and has to pass through
        // cfg::Tables with its type intact.
        loader.replaced["tbproduct"] = "[{]";
        EXPECT_THROW(cfg::Tables{loader.Get()}, engine::JsonParseError);
        EXPECT_EQ(loader.asked.back(), "tbproduct");
    }
    {
        FakeLoader loader;
        // Both rows are valid alone and clash only by id, in the last table to be built.
        loader.replaced["tbtarot"] = R"([{"ID":"a","Time":"","Question":"","Answer":"","ClueID":""},
                                        {"ID":"a","Time":"","Question":"","Answer":"","ClueID":""}])";
        EXPECT_THROW(cfg::Tables{loader.Get()}, std::invalid_argument);
    }
}
