/*
 * Holds the streaming dialogue reader to a slower reference that parses the whole JSON tree before
 * it builds any record. Both readings get the same text and the same source name, and what comes
 * out is captured as either blocks or an exception's type and message. The two captures must
 * agree, so the reference's order of checks decides which fault is reported when a text has
 * several. A change to either reading has to be matched in the other.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/json/JsonNode.h"
#include "moxly/JsonNodeExtension.h"
#include "moxly/data/ZDialogueFileReader.h"
#include "moxly/data/ZDialogueSyntax.h"

using moxly::ZConfigDialogue;
using moxly::ZDialogueBlocks;

namespace {

// The reading that the streaming reader must match: the whole tree first, then the records.
std::shared_ptr<ZDialogueBlocks> ReadThroughTree(std::string_view text, std::string_view source) {
    // Parsing comes first, so a syntax fault at the very end of the text is reported ahead of a
    // bad block near its start.
    auto root = engine::JsonNode::Parse(text, source);
    if (!root.IsObject()) {
        throw std::runtime_error(std::string(source) + ": a dialogue file is a JSON object of blocks, not " +
                                 engine::JsonNode::KindName(root.GetKind()));
    }
    auto blocks = std::make_shared<ZDialogueBlocks>();
    const auto& props = moxly::RecordPropertyList<ZConfigDialogue>::Of();
    root.ForEachMember([&](const std::string& key, const engine::JsonNode& value) {
        // The kind of the block is checked before its key: a number under a bad key is reported as
        // a wrong block, not as a wrong id.
        if (!value.IsArray()) {
            throw std::runtime_error(std::string(source) + ": block \"" + key + "\" is " +
                                     engine::JsonNode::KindName(value.GetKind()) + ", not an array of lines");
        }
        std::vector<ZConfigDialogue> lines;
        value.ForEachElement([&](const engine::JsonNode& element) {
            lines.push_back(moxly::JsonNodeExtension::Deserialize<ZConfigDialogue>(element, &props));
        });
        std::int32_t id = 0;
        try {
            id = moxly::ZDialogueSyntax::ParseInt32(key);
        } catch (const std::exception& e) {
            // The parser's exception is replaced by a runtime_error that names the source, so both
            // a malformed id and one out of range reach the caller as this type.
            throw std::runtime_error(std::string(source) + ": block id " + e.what());
        }
        // Keys that differ as text can be the same number: "7" and "07" both give 7, and the
        // second emplace is refused.
        if (!blocks->emplace(id, std::move(lines)).second) {
            throw std::runtime_error(std::string(source) + ": block id " + std::to_string(id) + " appears twice");
        }
    });
    return blocks;
}

// Ties references to the fields so that records can be compared with ==. The record must outlive
// the tuple, and a field left out here would differ unnoticed.
auto Fields(const ZConfigDialogue& l) {
    return std::tie(l.BlockID, l.Index, l.Name, l.FrameType, l.Icon, l.Content, l.Voice, l.Codes, l.InnerID);
}

// Either blocks is set and both texts are empty, or the reading threw and blocks is null.
struct Outcome {
    std::shared_ptr<ZDialogueBlocks> blocks;
    std::string errorType;
    std::string message;
};

template <class Read>
Outcome OutcomeOf(Read read, const std::string& text) {
    Outcome o;
    try {
        o.blocks = read(text, "Dialogues/T");
    } catch (const std::exception& e) {
        // Through the reference, typeid gives the type actually thrown, not std::exception. The
        // name's spelling depends on the compiler, so it is only compared with another one from
        // the same program.
        o.errorType = typeid(e).name();
        o.message = e.what();
    }
    return o;
}

// prefix, then arrays nested `depth` deep, then suffix.
std::string Nested(const char* prefix, int depth, const char* suffix) {
    std::string s = prefix;
    s.append(static_cast<std::size_t>(depth), '[');
    s.append(static_cast<std::size_t>(depth), ']');
    s += suffix;
    return s;
}

// Blocks "0" to "n-1" of one line each, then the tail. Every block ends in a comma, so the tail
// must be a member: n = 1 with "x": [] gives {"0": [{"Index": 1}],"x": []}.
std::string ManyBlocks(int n, const std::string& tail) {
    std::string s = "{";
    for (int i = 0; i < n; ++i) s.append("\"").append(std::to_string(i)).append("\": [{\"Index\": 1}],");
    return s.append(tail).append("}");
}

// The same for one line with members "k0" to "k(n-1)"; with n = 40 a tail of "k33" repeats a name
// that came much earlier.
std::string ManyMembers(int n, const std::string& tail) {
    std::string s = "{\"1\": [{";
    for (int i = 0; i < n; ++i) s.append("\"k").append(std::to_string(i)).append("\": 1,");
    return s.append(tail).append("}]}");
}

}  // namespace

// Every outcome, records and failures alike (type and message), is the tree reading's.
TEST(ZDialogueFileReaderTest, ReadsAsTheTreeDoes) {
    // The NUL case passes its length of 10, since the text would otherwise end at the NUL. In the
    // first two nesting cases the root, the block and the line add three levels to the arrays: 509
    // makes 512 in all, 510 makes 513.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"every kind of member", R"({" 10001 ": [
            {"BlockID": 10001, "Index": 3, "Content": "abc", "Name": "莫克斯\u83ab"},
            {"Name": "Mox", "FrameType": "big", "Icon": "mox", "Content": null, "Voice": "v", "Codes": "0,js,a=1", "InnerID": 7},
            [], [1, {"Content": "inside"}, "x"],
            {"Index": "7", "InnerID": 7.9, "BlockID": -7.9, "content": "lower case", "Codes": 12},
            {"Index": 1e3, "Codes": 2.50, "Name": -0.0, "Voice": 18446744073709551615, "InnerID": -9223372036854775808},
            {"BlockID": "12abc", "Content": {"x": [1, {"y": 2}]}, "Index": [3], "Name": {}, "Icon": [], "Voice": true, "Codes": false},
            {"Unknown": {"Content": "no"}, "Content": "yes"}
        ], "-2": [], "+5": [{"Content": true}], "\u0037": [{}]})"},
        {"byte-order mark", "\xEF\xBB\xBF{\"1\": [{\"Content\": \"a\"}]}"},
        {"empty object", "{}"},
        {"empty text", ""},
        {"blank text", "  \n "},
        {"not JSON", R"({"1": [)"},
        {"trailing text", R"({"1": []} x)"},
        {"a NUL byte", std::string("{\"1\": [\0]}", 10)},
        {"root is an array", R"([{"Content": "a"}])"},
        {"root is a text", R"("abc")"},
        {"root is null", "null"},
        {"block id not an integer", R"({"a1": []})"},
        {"block id with a fraction", R"({"1.0": []})"},
        {"block id too large", R"({"2147483648": []})"},
        {"7 and 07", R"({"7": [], "07": []})"},
        {"same id with blanks", R"({"10001": [], " 10001 ": []})"},
        {"same member twice", R"({"1": [], "1": []})"},
        {"member twice in a line", R"({"1": [{"Content": "a", "Content": "b"}]})"},
        {"member twice deep inside", R"({"1": [{"Content": {"a": 1, "a": 2}}]})"},
        {"line is a number", R"({"1": [5]})"},
        {"line is a fraction", R"({"1": [{}, 1.50]})"},
        {"line is a text", R"({"1": ["abc"]})"},
        {"line is null", R"({"1": [null]})"},
        {"line is true", R"({"1": [true]})"},
        {"block is an object", R"({"1": {"Content": "a"}})"},
        {"block is a number", R"({"1": 3})"},
        {"block is null", R"({"1": null})"},
        {"bad line before bad id", R"({"x": [5]})"},
        {"first fault wins", R"({"1": 3, "x": []})"},
        {"JSON fault after a block fault", R"({"1": 3, "2": [)"},
        {"repeated member after a line fault", R"({"1": [5], "2": [{"a": 1, "a": 2}]})"},
        {"repeated member after a repeated id", R"({"1": [], "01": [], "2": [{"a": 1, "a": 2}]})"},
        {"nesting at the limit", Nested(R"({"1": [{"Content": )", 509, "}]}")},
        {"nesting beyond the limit", Nested(R"({"1": [{"Content": )", 510, "}]}")},
        {"nesting beyond the limit in a bad block", Nested(R"({"1": 3, "2": )", 600, "}")},
        {"many blocks", ManyBlocks(40, R"("x": [])")},
        {"many blocks, one repeated", ManyBlocks(40, R"("5": [])")},
        {"many members", ManyMembers(40, R"("Content": "c")")},
        {"many members, one repeated", ManyMembers(40, R"("k33": 1)")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        Outcome expected = OutcomeOf(ReadThroughTree, text);
        Outcome actual = OutcomeOf(moxly::ZDialogueFileReader::Read, text);
        EXPECT_EQ(actual.errorType, expected.errorType);
        EXPECT_EQ(actual.message, expected.message);
        // Stops here if only one reading succeeded, as the comparisons below dereference both
        // results.
        ASSERT_EQ(static_cast<bool>(actual.blocks), static_cast<bool>(expected.blocks));
        if (!expected.blocks) continue;
        ASSERT_EQ(actual.blocks->size(), expected.blocks->size());
        // With equal sizes, finding every expected id is enough to show that the actual blocks
        // have no others.
        for (const auto& [id, lines] : *expected.blocks) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(actual.blocks->count(id));
            const auto& got = actual.blocks->at(id);
            ASSERT_EQ(got.size(), lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(Fields(got[i]) == Fields(lines[i])) << "line " << i;
        }
    }
}
