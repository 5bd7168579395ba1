#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFormatError.h"
#include "moxly/JsonNodeExtension.h"

using engine::JsonNode;
using moxly::JsonNodeExtension;
using moxly::RecordPropertyList;

namespace {

// A dialogue line's shape, plus properties of the kinds the reader must leave alone.
struct Line {
    std::int32_t BlockID = 0;
    std::int32_t Index = 0;
    std::optional<std::string> Name;
    std::optional<std::string> FrameType;
    std::optional<std::string> Icon;
    std::optional<std::string> Content;
    std::optional<std::string> Voice;
    std::optional<std::string> Codes;
    std::int32_t InnerID = 0;
    float Speed = -1;
    bool Skip = false;
    std::string Plain = "ctor";
    std::int64_t Wide = -5;
    double Precise = -5;
    std::vector<std::string> Tags{"ctor"};
    std::int32_t Fixed = 99;  // read-only

    static void Describe(engine::RecordFields<Line>& f) {
        f.Field("BlockID", &Line::BlockID)
            .Field("Index", &Line::Index)
            .Field("Name", &Line::Name)
            .Field("FrameType", &Line::FrameType)
            .Field("Icon", &Line::Icon)
            .Field("Content", &Line::Content)
            .Field("Voice", &Line::Voice)
            .Field("Codes", &Line::Codes)
            .Field("InnerID", &Line::InnerID)
            .Field("Speed", &Line::Speed)
            .Field("Skip", &Line::Skip)
            .Field("Plain", &Line::Plain)
            .Field("Wide", &Line::Wide)
            .Field("Precise", &Line::Precise)
            .Field("Tags", &Line::Tags)
            .ReadOnly("Fixed", &Line::Fixed);
    }
};

Line Read(const char* json, const RecordPropertyList<Line>* props = nullptr) {
    return JsonNodeExtension::Deserialize<Line>(JsonNode::Parse(json), props);
}

}  // namespace

TEST(JsonNodeExtension, FillsHandledPropertiesFromSameNamedMembers) {
    const Line l = Read(R"({"BlockID":10001,"Index":3,"Content":"abc"})");
    EXPECT_EQ(l.BlockID, 10001);
    EXPECT_EQ(l.Index, 3);
    EXPECT_EQ(l.Content, "abc");
    EXPECT_EQ(l.InnerID, 0);
    for (const auto* text : {&l.Name, &l.FrameType, &l.Icon, &l.Voice, &l.Codes}) EXPECT_EQ(*text, "");
    // Missing members of handled types give the table's values, not the constructor's.
    EXPECT_EQ(l.Speed, 0.0f);
    EXPECT_FALSE(l.Skip);
    EXPECT_EQ(l.Plain, "");
    // Other types are never touched.
    EXPECT_EQ(l.Wide, -5);
    EXPECT_EQ(l.Precise, -5);
    EXPECT_EQ(l.Tags, std::vector<std::string>{"ctor"});
}

TEST(JsonNodeExtension, MemberConversions) {
    struct Case {
        const char* json;
        std::int32_t index;
        std::optional<std::string> content;
    };
    const std::vector<Case> cases = {
        {R"({"Index":"7"})", 7, ""},
        {R"({"Index":7.9})", 7, ""},
        {R"({"Index":-7.9})", -7, ""},
        {R"({"Index":"seven"})", 0, ""},
        {R"({"Index":true,"Content":true})", 0, "True"},
        {R"({"Content":null})", 0, std::nullopt},  // null: no text at all
        {R"({"Content":""})", 0, ""},
        {R"({"Content":10001})", 0, "10001"},
        {R"({"content":"lower"})", 0, ""},  // names are case-sensitive
        {R"({"Content":{"a":1},"Index":[1]})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Line l = Read(c.json);
        EXPECT_EQ(l.Index, c.index);
        EXPECT_EQ(l.Content, c.content);
    }
    const Line l = Read(R"({"Speed":"1.5","Skip":"FALSE","Plain":null,"Fixed":1})");
    EXPECT_EQ(l.Speed, 1.5f);
    EXPECT_FALSE(l.Skip);
    EXPECT_EQ(l.Plain, "");  // a text that cannot be absent reads null as empty
    EXPECT_EQ(l.Fixed, 99);  // read-only keeps its constructor value
}

TEST(JsonNodeExtension, PropertyListIsComputedOnceAndCanBeNarrowed) {
    EXPECT_EQ(&RecordPropertyList<Line>::Of(), &RecordPropertyList<Line>::Of());
    EXPECT_EQ(RecordPropertyList<Line>::Of().Items().size(), 16u);
    const auto some = RecordPropertyList<Line>::Only({"Content", "BlockID"});
    const Line l = Read(R"({"BlockID":5,"Index":3,"Content":"x","Speed":2})", &some);
    EXPECT_EQ(l.BlockID, 5);
    EXPECT_EQ(l.Content, "x");
    EXPECT_EQ(l.Index, 0);
    EXPECT_EQ(l.Speed, -1.0f);  // not in the list: constructor value
    EXPECT_EQ(l.Plain, "ctor");
    EXPECT_THROW(RecordPropertyList<Line>::Only({"Nope"}), std::invalid_argument);
}

TEST(JsonNodeExtension, NodesThatCannotHoldARecord) {
    // An array reads like an object without members.
    const Line empty = Read("[]");
    EXPECT_EQ(empty.Index, 0);
    EXPECT_EQ(empty.Content, "");
    for (const char* json : {"5", R"("text")", "true", "null"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Read(json), engine::RecordFormatError);
    }
    EXPECT_THROW(JsonNodeExtension::Deserialize<Line>(JsonNode()), engine::RecordFormatError);
    try {
        Read("5");
    } catch (const engine::RecordFormatError& e) {
        // It fails at the first property it would have set.
        EXPECT_STREQ(e.what(), R"(cannot read property "BlockID" of a record from a number 5)");
    }
    // With no writable property of a handled type in the list, nothing is read and nothing fails.
    const auto none = RecordPropertyList<Line>::Only({"Tags", "Fixed"});
    EXPECT_NO_THROW(Read("5", &none));
}
