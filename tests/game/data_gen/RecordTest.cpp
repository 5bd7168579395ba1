/*
 * Checks how configuration records are built from JSON objects and turned back into text. The
 * tests hand a parsed or in-memory node to a record class under cfg, then compare the record's
 * text form, its members or the error it raises. Valid and malformed values share one path: Fill
 * completes a JSON template, the text is parsed, and building the record must either give the
 * expected text or throw cfg::SerializationError. No files are read, so a failure here points at
 * the records or the JSON layer and not at shipped data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Chara.h"
#include "game/data/gen/Clue.h"
#include "game/data/gen/Item.h"
#include "game/data/gen/Locale.h"
#include "game/data/gen/Product.h"
#include "game/data/gen/SysSetting.h"
#include "game/data/gen/Tarot.h"
#include "game/data/gen/TypeId.h"

using engine::JsonNode;

namespace {

// The template's "@" replaced by the value text; "" for the value drops the whole member.
std::string Fill(const std::string& tmpl, const std::string& member, const char* value) {
    // The template has to hold the member as "ID":@ with no spaces, because that exact text is
    // searched for. Only the last character of the slot is replaced, so the key stays: with the
    // value 5, "ID":@ becomes "ID":5.
    std::string out = tmpl;
    const std::string slot = "\"" + member + "\":@";
    const auto at = out.find(slot);
    if (value) return out.replace(at + slot.size() - 1, 1, value);
    // Which comma is left over depends on where the member stood: ",," in the middle, "{," at the
    // front, ",}" at the end. For example {"ID":@,"Name":"n"} becomes {,"Name":"n"} here and
    // {"Name":"n"} after the tidying.
    out.erase(at, slot.size());
    // Tidy the comma left behind.
    if (const auto c = out.find(",,"); c != std::string::npos) out.erase(c, 1);
    // The match starts at the brace, which must stay, so the character after it is erased.
    if (const auto c = out.find("{,"); c != std::string::npos) out.erase(c + 1, 1);
    if (const auto c = out.find(",}"); c != std::string::npos) out.erase(c, 1);
    return out;
}

}  // namespace

// Compares three sources for each class: the number written in the table, the constant declared in
// the class, and the result of hashing the name at run time. A renamed class or a changed hash
// makes them disagree.
TEST(ConfigRecords, TypeIdsAreTheHashesOfTheClassNames) {
    struct Case {
        const char* name;
        std::int32_t id;
        std::int32_t declared;
    };
    // The numbers follow from multiplying by 31 and adding the next character: for "Clue",
    // ((67*31+108)*31+117)*31+101 = 2103513. Longer names wrap to 32 signed bits, so "Locale"
    // gives 2281372282, which is stored as -2013595014.
    const std::vector<Case> cases = {
        {"Chara", 65071019, cfg::Chara::__ID__},          {"Clue", 2103513, cfg::Clue::__ID__},
        {"Item", 2289459, cfg::Item::__ID__},             {"Locale", -2013595014, cfg::Locale::__ID__},
        {"Product", 1355179215, cfg::Product::__ID__},    {"SysSetting", -874056989, cfg::SysSetting::__ID__},
        {"Tarot", 80578602, cfg::Tarot::__ID__},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cfg::TypeId(c.name), c.id) << c.name;
        EXPECT_EQ(c.declared, c.id) << c.name;
    }
    const cfg::Item item(JsonNode::Parse(R"({"ID":1,"Name":"","Icon":""})"));
    // Read through the base class, the id must still be that of Item.
    const cfg::RecordBase& base = item;
    EXPECT_EQ(base.GetTypeId(), 2289459);
}

// Every key kind, valid and malformed: the value of one key is replaced, or the key dropped.
TEST(ConfigRecords, KeyKinds) {
    struct Case {
        const char* kind;
        const char* value;  // nullptr: key missing
        bool ok;
        std::string expect;  // the record's text form when ok
    };
    using Build = std::function<std::string(const JsonNode&)>;
    // A kind joins a template with one open slot to a function that builds the record and returns
    // its text. A rejected value leaves build as an exception, so no string comes back for it.
    struct Kind {
        std::string tmpl, member;
        Build build;
    };
    // Every member apart from the tested one is valid, so a rejection can only come from the
    // replaced value or the dropped key.
    const std::map<std::string, Kind> kinds = {
        {"string",
         {R"({"ID":@,"Name":"n","Icon":"i","Spine":"s","Comment":"c"})", "ID",
          [](const JsonNode& n) { return cfg::Chara(n).ToString(); }}},
        {"number",
         {R"({"ID":@,"Name":"n","Icon":"i"})", "ID", [](const JsonNode& n) { return cfg::Item(n).ToString(); }}},
        {"number list",
         {R"({"ID":1,"Name":"n","Icon":"i","IconBook":"b","Usage":"u","MaterialDescription":"m","Materials":@})",
          "Materials", [](const JsonNode& n) { return cfg::Product::DeserializeProduct(n)->ToString(); }}},
        {"list of number lists",
         {R"({"ID":1,"MoodMax":2,"CleanessMax":3,"SatietyMax":4,"GuestMax":5,"StagePrice":6,"ObstaclePrice":@})",
          "ObstaclePrice", [](const JsonNode& n) { return cfg::SysSetting(n).ToString(); }}},
    };
    // The list member comes last in both text forms, so the list cases share these beginnings and
    // add just the list and the closing ",}".
    const std::string product = "{ ID:1,Name:n,Icon:i,IconBook:b,Usage:u,MaterialDescription:m,Materials:";
    const std::string sys = "{ ID:1,MoodMax:2,CleanessMax:3,SatietyMax:4,GuestMax:5,StagePrice:6,ObstaclePrice:";
    // Numbers lose their fraction towards zero, so 5.9 reads as 5 and -5.9 as -5. The range limit
    // applies to the integer that results: 2147483647.5 is accepted as 2147483647, while
    // 2147483648 is refused. The same rules hold inside lists, where one bad element rejects the
    // whole record. In the raw strings \n is a JSON escape, which the parser turns into the real
    // line break that the expected text contains.
    const std::vector<Case> cases = {
        {"string", R"("lily")", true, "{ ID:lily,Name:n,Icon:i,Spine:s,Comment:c,}"},
        {"string", R"("")", true, "{ ID:,Name:n,Icon:i,Spine:s,Comment:c,}"},
        {"string", R"("占卜\n师")", true, "{ ID:占卜\n师,Name:n,Icon:i,Spine:s,Comment:c,}"},
        {"string", nullptr, false, ""},
        {"string", "null", false, ""},
        {"string", "5", false, ""},
        {"string", "true", false, ""},
        {"string", "[]", false, ""},
        {"number", "5", true, "{ ID:5,Name:n,Icon:i,}"},
        {"number", "5.9", true, "{ ID:5,Name:n,Icon:i,}"},
        {"number", "-5.9", true, "{ ID:-5,Name:n,Icon:i,}"},
        {"number", "5e2", true, "{ ID:500,Name:n,Icon:i,}"},
        {"number", "2147483647", true, "{ ID:2147483647,Name:n,Icon:i,}"},
        {"number", "-2147483648", true, "{ ID:-2147483648,Name:n,Icon:i,}"},
        {"number", "2147483647.5", true, "{ ID:2147483647,Name:n,Icon:i,}"},
        {"number", "2147483648", false, ""},
        {"number", "-2147483649", false, ""},
        {"number", "1e10", false, ""},
        {"number", "18446744073709551615", false, ""},
        {"number", R"("5")", false, ""},
        {"number", nullptr, false, ""},
        {"number", "null", false, ""},
        {"number", "false", false, ""},
        {"number", "[5]", false, ""},
        {"number list", "[]", true, product + "[],}"},
        {"number list", "[101,104]", true, product + "[101,104],}"},
        {"number list", "[1.9,-2.5]", true, product + "[1,-2],}"},
        {"number list", R"([1,"2"])", false, ""},
        {"number list", "[null]", false, ""},
        {"number list", "[3000000000]", false, ""},
        {"number list", "[[1]]", false, ""},
        {"number list", "5", false, ""},
        {"number list", "null", false, ""},
        {"number list", nullptr, false, ""},
        {"list of number lists", "[[1,2],[3]]", true, sys + "[[1,2],[3]],}"},
        {"list of number lists", "[]", true, sys + "[],}"},
        {"list of number lists", "[[]]", true, sys + "[[]],}"},
        {"list of number lists", "[1,2]", false, ""},
        {"list of number lists", R"([[1],"x"])", false, ""},
        {"list of number lists", R"([["1"]])", false, ""},
        {"list of number lists", "[[1],null]", false, ""},
        {"list of number lists", nullptr, false, ""},
    };
    for (const auto& c : cases) {
        // A misspelt kind makes at() throw, so such a case cannot pass unnoticed.
        const Kind& kind = kinds.at(c.kind);
        const std::string json = Fill(kind.tmpl, kind.member, c.value);
        SCOPED_TRACE(std::string(c.kind) + ": " + json);
        // Parsing stays outside the try block below. Text that is not valid JSON therefore fails
        // the test and is not mistaken for a rejected record.
        const JsonNode node = JsonNode::Parse(json);
        if (c.ok) {
            EXPECT_EQ(kind.build(node), c.expect);
        } else {
            try {
                kind.build(node);
                // Reached only when build returned normally. An exception of another type is not
                // caught here either and fails the test.
                ADD_FAILURE() << "accepted";
            } catch (const cfg::SerializationError& e) {
                // The message names the record and the key.
                EXPECT_NE(std::string(e.what()).find("\"" + kind.member + "\""), std::string::npos) << e.what();
            }
        }
    }
}

TEST(ConfigRecords, KeysAreExactAndChecksStopAtTheFirstFault) {
    // An unknown key is ignored.
    EXPECT_NO_THROW(cfg::Clue(JsonNode::Parse(R"({"ID":"a","Character":"b","Description":"c","Extra":[null]})")));
    // Another letter case is a missing key, even for a key nobody reads.
    EXPECT_THROW(cfg::Clue(JsonNode::Parse(R"({"id":"a","Character":"b","Description":"c"})")), cfg::SerializationError);
    // All the other members are present, so the absent "Comment" is the sole reason for the error.
    EXPECT_THROW(cfg::Chara(JsonNode::Parse(R"({"ID":"a","Name":"","Icon":"","Spine":""})")), cfg::SerializationError);
    try {
        // Time has the wrong type, Question and ClueID are missing, and Answer is null. The error
        // must name Time, which shows that members are checked in the record's order and that the
        // first fault ends the reading.
        cfg::Tarot(JsonNode::Parse(R"({"ID":"x","Time":1,"Answer":null})"));
        ADD_FAILURE();
    } catch (const cfg::SerializationError& e) {
        EXPECT_STREQ(e.what(), R"(Tarot: member "Time": expected a string, got a number)");
    }
    // A number that is not finite never becomes an integer.
    const JsonNode nan(engine::Json{{"ID", std::nan("")}, {"Name", ""}, {"Icon", ""}});
    // JSON text has no spelling for NaN or infinity, so these nodes are made from values in
    // memory. Without a check, converting such a double to an integer would be undefined
    // behaviour.
    EXPECT_THROW(cfg::Item{nan}, cfg::SerializationError);
    const JsonNode inf(engine::Json{{"ID", std::numeric_limits<double>::infinity()}, {"Name", ""}, {"Icon", ""}});
    EXPECT_THROW(cfg::Item{inf}, cfg::SerializationError);
}

TEST(ConfigRecords, TextForms) {
    // Comment is first in the JSON but last in the text form, so the output follows the order of
    // the record's members and not that of the input.
    const cfg::Chara chara(JsonNode::Parse(R"({"Comment":"c","ID":"lily","Name":"莉莉安","Icon":"h","Spine":"s"})"));
    EXPECT_EQ(chara.ToString(), "{ ID:lily,Name:莉莉安,Icon:h,Spine:s,Comment:c,}");
    const cfg::Locale locale(JsonNode::Parse(R"({"ID":"k","Translated":"確定"})"));
    EXPECT_EQ(locale.ToString(), "{ ID:k,Translated:確定,}");
    // The static factory has to give the same record as the constructor used above, reached
    // through a pointer.
    const auto tarot = cfg::Tarot::DeserializeTarot(
        JsonNode::Parse(R"({"ID":"lily1-a","Time":"雨夜","Question":"q","Answer":"是","ClueID":"lily_01"})"));
    EXPECT_EQ(tarot->ToString(), "{ ID:lily1-a,Time:雨夜,Question:q,Answer:是,ClueID:lily_01,}");
    EXPECT_EQ(tarot->ClueID, "lily_01");
}
