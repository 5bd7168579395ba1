/*
 * Checks the conversion of a dialogue file's text into blocks of line records: how keys and
 * loosely typed values are turned into the record's types, and which texts are refused. The cases
 * that succeed read single fields, while those that fail only need to throw.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "moxly/managers/ZMgrDialogue.h"

using moxly::ZMgrDialogue;

TEST(ZMgrDialogueConvertTest, FilesBecomeBlocksOfLines) {
    auto blocks = ZMgrDialogue::ConvertFile(R"({
        " 10001 ": [
            {"BlockID": 10001, "Index": 3, "Content": "abc"},
            {"Name": "Mox", "FrameType": "big", "Icon": "mox", "Content": null, "Voice": "v", "Codes": "0,js,a=1", "InnerID": 7},
            [],
            {"Index": "7", "InnerID": 7.9, "BlockID": -7.9, "content": "lower case", "Codes": 12}
        ],
        "-2": [],
        "+5": [{"Content": true}]
    })",
                                            "Dialogues/Test");
    // The keys are read as integers, so " 10001 ", "-2" and "+5" are found below as 10001, -2 and
    // 5.
    ASSERT_EQ(blocks->size(), 3u);
    const auto& lines = blocks->at(10001);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].BlockID, 10001);
    EXPECT_EQ(lines[0].Index, 3);
    EXPECT_EQ(lines[0].Content, "abc");
    EXPECT_EQ(lines[0].InnerID, 0);
    EXPECT_EQ(lines[0].Name, "");  // missing: the empty text
    EXPECT_EQ(lines[0].Codes, "");
    EXPECT_EQ(lines[1].Name, "Mox");
    EXPECT_EQ(lines[1].FrameType, "big");
    EXPECT_EQ(lines[1].Icon, "mox");
    EXPECT_EQ(lines[1].Content, std::nullopt);  // null: no text at all
    EXPECT_EQ(lines[1].Voice, "v");
    EXPECT_EQ(lines[1].Codes, "0,js,a=1");
    EXPECT_EQ(lines[1].InnerID, 7);
    EXPECT_EQ(lines[2].Content, "");  // an empty array reads like an empty object
    // A number written as text is accepted for an integer field, and fractions are cut towards
    // zero: 7.9 gives 7 and -7.9 gives -7, not -8.
    EXPECT_EQ(lines[3].Index, 7);
    EXPECT_EQ(lines[3].InnerID, 7);
    EXPECT_EQ(lines[3].BlockID, -7);
    EXPECT_EQ(lines[3].Content, "");  // names are case-sensitive
    // A number in a text field becomes its digits.
    EXPECT_EQ(lines[3].Codes, "12");
    EXPECT_TRUE(blocks->at(-2).empty());
    // A boolean in a text field becomes a word with a capital, not JSON's own spelling "true".
    EXPECT_EQ(blocks->at(5).at(0).Content, "True");
}

TEST(ZMgrDialogueConvertTest, MalformedFilesFail) {
    // Well-formed JSON is not enough: several cases parse but have the wrong shape, or block keys
    // that differ as text and name the same integer, such as "7" and "07".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", R"({"1": [)"},
        {"root is an array", R"([{"Content": "a"}])"},
        {"root is a text", R"("abc")"},
        {"block id not an integer", R"({"a1": []})"},
        {"block id with a fraction", R"({"1.0": []})"},
        {"block id too large", R"({"2147483648": []})"},
        {"7 and 07", R"({"7": [], "07": []})"},
        {"same id with blanks", R"({"10001": [], " 10001 ": []})"},
        {"same member twice", R"({"1": [], "1": []})"},
        {"member twice in a line", R"({"1": [{"Content": "a", "Content": "b"}]})"},
        {"line is a number", R"({"1": [5]})"},
        {"line is a text", R"({"1": ["abc"]})"},
        {"line is null", R"({"1": [null]})"},
        {"block is an object", R"({"1": {"Content": "a"}})"},
        {"block is a number", R"({"1": 3})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Any exception will do, so the type and wording of the error may change without touching
        // this test.
        EXPECT_ANY_THROW(ZMgrDialogue::ConvertFile(text, "Dialogues/Bad"));
    }
}
