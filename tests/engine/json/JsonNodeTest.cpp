/*
 * Checks JsonNode as a forgiving view of parsed JSON with a strict parser beneath it. Lookups with
 * brackets yield a Missing node instead of throwing, and its conversions give zero, false or empty
 * text. At and Raw are the checked way in and do throw. Parse refuses malformed text, duplicate
 * names and excessive nesting with a JsonParseError that carries source, line and column, so the
 * error tests compare those as well as part of the message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/NullReferenceError.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonParseError.h"

using engine::JsonNode;
using engine::JsonParseError;

namespace {

struct ConversionCase {
    const char* json;  // the member's value; nullptr for a missing member
    std::int32_t asInt;
    float asFloat;
    bool asBool;
    const char* asString;
};

// Parses the value as member v of an object, and returns the node after the parsed root has gone.
// For nullptr it looks v up in an object that lacks it, which gives Missing rather than Null.
JsonNode Member(const char* json) {
    if (!json) return JsonNode::Parse(R"({"other":1})")["v"];
    return JsonNode::Parse(std::string(R"({"v":)") + json + "}")["v"];
}

}  // namespace

TEST(JsonNode, ConversionTable) {
    const float inf = std::numeric_limits<float>::infinity();
    // AsBool doesn't follow the numeric value: 0 is true, as are the texts here other than the
    // empty one and fAlSe. AsInt truncates and then clamps, so 1e20 gives INT_MAX while AsFloat
    // keeps 1e20. AsString rewrites numbers, 10001.0 as 10001, but hands texts back unchanged,
    // blanks included.
    const std::vector<ConversionCase> cases = {
        // missing, null
        {nullptr, 0, 0.0f, false, ""},
        {"null", 0, 0.0f, false, ""},
        // numbers: truncation toward zero, saturation, invariant text
        {"10001", 10001, 10001.0f, true, "10001"},
        {"0", 0, 0.0f, true, "0"},
        {"7.9", 7, 7.9f, true, "7.9"},
        {"-7.9", -7, -7.9f, true, "-7.9"},
        {"10001.0", 10001, 10001.0f, true, "10001"},
        {"0.00001", 0, 0.00001f, true, "1E-05"},
        {"1e20", INT_MAX, 1e20f, true, "1E+20"},
        {"-1e20", INT_MIN, -1e20f, true, "-1E+20"},
        {"3000000000", INT_MAX, 3e9f, true, "3000000000"},
        {"-3000000000", INT_MIN, -3e9f, true, "-3000000000"},
        {"18446744073709551615", INT_MAX, 1.8446744e19f, true, "18446744073709551615"},
        {"1e300", INT_MAX, inf, true, "1E+300"},
        // texts: invariant decimal parse with blanks around, else 0
        {R"("7")", 7, 7.0f, true, "7"},
        {R"(" -7.9e1 ")", -79, -79.0f, true, " -7.9e1 "},
        {R"("+2.5")", 2, 2.5f, true, "+2.5"},
        {R"(".5")", 0, 0.5f, true, ".5"},
        {R"("abc")", 0, 0.0f, true, "abc"},
        {R"("1,5")", 0, 0.0f, true, "1,5"},
        {R"("0x10")", 0, 0.0f, true, "0x10"},
        {R"("NaN")", 0, 0.0f, true, "NaN"},
        {R"("Infinity")", 0, 0.0f, true, "Infinity"},
        {R"("1e400")", INT_MAX, inf, true, "1e400"},
        {R"("-1e400")", INT_MIN, -inf, true, "-1e400"},
        {R"("1e-400")", 0, 0.0f, true, "1e-400"},
        {R"("")", 0, 0.0f, false, ""},
        {R"("TRUE")", 0, 0.0f, true, "TRUE"},
        {R"("fAlSe")", 0, 0.0f, false, "fAlSe"},
        {R"("\u00e9\n")", 0, 0.0f, true, "\xC3\xA9\n"},
        // booleans, containers
        {"true", 0, 0.0f, true, "True"},
        {"false", 0, 0.0f, false, "False"},
        {"{}", 0, 0.0f, false, ""},
        {R"({"v":5})", 0, 0.0f, false, ""},
        {"[1]", 0, 0.0f, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(missing)");
        const JsonNode n = Member(c.json);
        EXPECT_EQ(n.AsInt(), c.asInt);
        // Exact comparison lets equal infinities pass; a tolerance would subtract them and get
        // NaN.
        EXPECT_EQ(n.AsFloat(), c.asFloat);
        EXPECT_EQ(n.AsBool(), c.asBool);
        EXPECT_EQ(n.AsString(), c.asString);
    }
}

TEST(JsonNode, KindsTellMissingFromNull) {
    const JsonNode root = JsonNode::Parse(R"({"n":null,"s":"x","a":[1,2],"o":{},"b":false,"i":1,"f":1.5})");
    EXPECT_EQ(root["nope"].GetKind(), JsonNode::Kind::Missing);
    EXPECT_EQ(root["n"].GetKind(), JsonNode::Kind::Null);
    EXPECT_EQ(root["s"].GetKind(), JsonNode::Kind::String);
    EXPECT_EQ(root["a"].GetKind(), JsonNode::Kind::Array);
    EXPECT_EQ(root["o"].GetKind(), JsonNode::Kind::Object);
    EXPECT_EQ(root["b"].GetKind(), JsonNode::Kind::Boolean);
    EXPECT_EQ(root["f"].GetKind(), JsonNode::Kind::Number);
    EXPECT_TRUE(root["i"].IsIntegral());
    EXPECT_FALSE(root["f"].IsIntegral());
    // Looking into a value that is not a container gives Missing, never a throw.
    EXPECT_TRUE(root["s"]["x"].IsMissing());
    EXPECT_TRUE(root["a"][5].IsMissing());
    EXPECT_TRUE(root["a"]["x"].IsMissing());
    EXPECT_TRUE(root["nope"]["deeper"][0].IsMissing());
    EXPECT_EQ(root["a"][1].AsInt(), 2);
    // Names are exact, case included.
    EXPECT_TRUE(root["S"].IsMissing());
}

TEST(JsonNode, CheckedAccessThrows) {
    const JsonNode root = JsonNode::Parse(R"({"a":[1]})");
    EXPECT_EQ(root.At("a").At(0).AsInt(), 1);
    EXPECT_THROW(root.At("b"), std::out_of_range);
    EXPECT_THROW(root.At("a").At(1), std::out_of_range);
    // The lookup itself succeeds with a Missing node; it is Raw that throws.
    EXPECT_THROW(root["b"].Raw(), engine::NullReferenceError);
}

TEST(JsonNode, KeepsMemberOrderAndOutlivesItsParent) {
    JsonNode inner;
    std::vector<std::string> keys;
    {
        const JsonNode root = JsonNode::Parse(R"({"b":1,"a":{"z":"deep"},"c":3})");
        root.ForEachMember([&](const std::string& k, const JsonNode&) { keys.push_back(k); });
        // inner is read after root is destroyed, so a node must keep its part of the tree alive by
        // itself.
        inner = root["a"];
        EXPECT_EQ(root.Count(), 3u);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(inner["z"].AsString(), "deep");
}

TEST(JsonNode, RefusesDuplicateMembers) {
    struct Case {
        const char* text;
        bool refused;
        std::size_t line, column;
    };
    // The reported place is the closing quote of the repeated name: in the first case that is the
    // tenth character. The second case has the same column although 名 takes three bytes, where
    // counting bytes would give 14. In the third the column starts again after the line break.
    const std::vector<Case> cases = {
        {R"({"a":1,"a":2})", true, 1, 10},
        {R"({"名":1,"名":2})", true, 1, 10},  // columns count characters
        {"{\"x\":[{\"k\":1},\n{\"k\":2,\"k\":3}]}", true, 2, 10},
        {R"({"a":{"a":1},"b":{"a":2}})", false, 0, 0},  // the same name in different objects
        {R"({"a":1,"A":2})", false, 0, 0},              // names differ by case
        {R"({"10001":[],"10001 ":[]})", false, 0, 0},   // block ids are compared by the dialogue loader
        {R"([{"a":1},{"a":1}])", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.refused) {
            EXPECT_NO_THROW(JsonNode::Parse(c.text));
            continue;
        }
        try {
            JsonNode::Parse(c.text, "Dialogues/Start");
            ADD_FAILURE() << "accepted";
        } catch (const JsonParseError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Column(), c.column);
            EXPECT_NE(std::string(e.what()).find("duplicate member"), std::string::npos) << e.what();
            // rfind with position 0 can match at the start alone, so the source name must lead the
            // message.
            EXPECT_EQ(std::string(e.what()).rfind("Dialogues/Start: line ", 0), 0u) << e.what();
        }
    }
}

TEST(JsonNode, ParseErrorsNameSourceLineAndColumn) {
    struct Case {
        std::string text;
        std::size_t line, column;
        const char* fragment;
    };
    // Empty input stops at column 0, before any character. An overflowing number is reported where
    // it ends: in the fifth case column 11 is the closing brace after 1e400. The broken literal in
    // the third is placed at its last letter, column 10, not at the line break.
    const std::vector<Case> cases = {
        {"", 1, 0, "unexpected end of input"},
        {"{\"a\":1,}", 1, 8, "object key"},
        {"{\n  \"a\": tru\n}", 2, 10, "invalid literal"},
        {"[1,2]\n  x", 2, 3, "end of input"},
        {"{\"a\":1e400}", 1, 11, "number overflow"},
        {"\"\xFF\"", 1, 2, "UTF-8"},
        {"{\"a\":1}{}", 1, 8, "end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            JsonNode::Parse(c.text, "Configs/tbitem");
            ADD_FAILURE() << "accepted";
        } catch (const JsonParseError& e) {
            EXPECT_EQ(e.Source(), "Configs/tbitem");
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_EQ(e.Column(), c.column) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(JsonNode, BoundsNestingAndSkipsByteOrderMark) {
    // Exactly MaxDepth levels must still parse.
    EXPECT_NO_THROW(JsonNode::Parse(std::string(JsonNode::MaxDepth, '[') + std::string(JsonNode::MaxDepth, ']')));
    // Far past the limit, the parser must answer with an exception and not run out of stack.
    const std::string deep(100000, '[');
    EXPECT_THROW(JsonNode::Parse(deep), JsonParseError);
    // The last hex escape ends at the brace, which is no hex digit, so the text is three mark
    // bytes and then the object.
    EXPECT_EQ(JsonNode::Parse("\xEF\xBB\xBF{\"a\":2}")["a"].AsInt(), 2);
    EXPECT_EQ(JsonNode::ParseTree(R"({"b":[1],"a":null})").dump(), R"({"b":[1],"a":null})");
    // Refused although both members hold the same value.
    EXPECT_THROW(JsonNode::ParseTree(R"({"a":1,"a":1})"), JsonParseError);
}
