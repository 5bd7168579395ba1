/*
 * Feeds command texts and bare numbers to the dialogue parsers and compares the results with
 * tables of cases. A command text is split at bars and line feeds into entries, and each entry at
 * commas into an index with an optional wait mark, a name and parameters. The integer, number and
 * blank checks are tested directly as well, because the spellings they accept bound what a script
 * may contain. Malformed text is told apart by exception type: invalid_argument for a wrong form,
 * out_of_range for a missing piece or a value that does not fit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "moxly/data/ZConfigDialogueCode.h"
#include "moxly/data/ZDialogueSyntax.h"

using moxly::ZConfigDialogueCode;
using moxly::ZDialogueSyntax;

namespace {

using Strings = std::vector<std::string>;

}  // namespace

// One entry gives one record. The mark is W or w and must come first; blanks are accepted around
// the index but kept in the name, so "0, sound" names the command " sound".
TEST(ZConfigDialogueCodeTest, EntriesGiveTheirRecords) {
    struct Case {
        std::string entry;
        int index;
        bool wait;
        std::string name;
        Strings params;
    };
    // A comma opens a parameter even if nothing follows it: "2,js" has none, "4,bgm,theme," has
    // "theme" and an empty one, and "+7 ,," has an empty name and one empty parameter.
    const std::vector<Case> cases = {
        {"0,sound,play,typing", 0, false, "sound", {"play", "typing"}},
        {"W5,delay,1.5", 5, true, "delay", {"1.5"}},
        {"w0,bg,room", 0, true, "bg", {"room"}},
        {"3,j,End/10008", 3, false, "j", {"End/10008"}},
        {"2,js", 2, false, "js", {}},
        {"4,bgm,theme,", 4, false, "bgm", {"theme", ""}},
        {"-1,js,a=1", -1, false, "js", {"a=1"}},
        {"W 3,sound,stop,typing", 3, true, "sound", {"stop", "typing"}},
        {"0, sound,play,typing", 0, false, " sound", {"play", "typing"}},
        {"+7 ,,", 7, false, "", {""}},
        {"\t12\t,x,chara,ab", 12, false, "x", {"chara", "ab"}},
        {"2147483647,a", 2147483647, false, "a", {}},
        {"-2147483648,a", -2147483648, false, "a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        auto codes = ZConfigDialogueCode::ReadCodes(c.entry);
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].Index, c.index);
        EXPECT_EQ(codes[0].IsWait, c.wait);
        EXPECT_EQ(codes[0].Name, c.name);
        EXPECT_EQ(codes[0].Params, c.params);
    }
}

// Bars and line feeds separate equally and may be mixed. Records keep the order of the text, not
// of their indexes: 5, 0, 5, 2 here, with both entries of index 5 kept.
TEST(ZConfigDialogueCodeTest, SeparatorsAndOrder) {
    auto codes = ZConfigDialogueCode::ReadCodes(std::string("5,a,1|0,b\n5,c|W2,d,x,y"));
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0].Name, "a");
    EXPECT_EQ(codes[1].Name, "b");
    EXPECT_EQ(codes[2].Name, "c");
    EXPECT_EQ(codes[3].Name, "d");
    EXPECT_TRUE(codes[3].IsWait);

    // A carriage return is no separator: it stays at the end of the entry.
    auto crlf = ZConfigDialogueCode::ReadCodes(std::string("0,sound,play,typing\r\n1,js\r\n2,bgm,x"));
    ASSERT_EQ(crlf.size(), 3u);
    EXPECT_EQ(crlf[0].Params.back(), "typing\r");
    // Without parameters the carriage return ends up in the name, so this command is "js\r" and
    // would not equal "js".
    EXPECT_EQ(crlf[1].Name, "js\r");
    EXPECT_TRUE(crlf[1].Params.empty());
    EXPECT_EQ(crlf[2].Params.back(), "x");
}

TEST(ZConfigDialogueCodeTest, BlankTextsGiveNoCommands) {
    EXPECT_TRUE(ZConfigDialogueCode::ReadCodes(std::optional<std::string>()).empty());
    // The last text is three bytes beyond ASCII that together count as blank, so a test for ASCII
    // spaces alone would not do.
    for (std::string blank : {"", " ", "\n", " \t\r\n ", "\xE3\x80\x80"}) {
        SCOPED_TRACE(blank);
        EXPECT_TRUE(ZConfigDialogueCode::ReadCodes(blank).empty());
    }
}

// One bad entry fails the whole text: "0,a|3" throws although its first entry is well formed, so a
// caller gets no partial list.
TEST(ZConfigDialogueCodeTest, MalformedTextsFailWhole) {
    struct Case {
        std::string text;
        bool formatError;  // else an index error
    };
    const std::vector<Case> cases = {
        {"0,sound,play|", true},          // empty last entry
        {"0,sound,play\n", true},         // the same with a line feed
        {"0,a||1,b", true},               // two separators in a row
        {"0,a\n\n1,b", true},             // empty line
        {"W,delay,1", true},              // only the wait mark
        {" W3,sound,stop,typing", true},  // blank before the mark
        {"x,sound", true},
        {"1.5,sound", true},
        {"0x1,sound", true},
        {"0,a|WW1,b", true},
        {"5", false},                     // no name
        {"0,a|3", false},
        {"2147483648,a", false},          // overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Neither exception type derives from the other, so each expectation fails if the parser
        // throws the other kind.
        if (c.formatError) {
            EXPECT_THROW(ZConfigDialogueCode::ReadCodes(c.text), std::invalid_argument);
        } else {
            EXPECT_THROW(ZConfigDialogueCode::ReadCodes(c.text), std::out_of_range);
        }
    }
}

TEST(ZConfigDialogueCodeTest, AFreshRecordIsEmpty) {
    ZConfigDialogueCode code;
    EXPECT_EQ(code.Index, 0);
    EXPECT_TRUE(code.Name.empty());
    EXPECT_FALSE(code.IsWait);
    EXPECT_TRUE(code.Params.empty());
}

// Blanks around the number and a leading sign are accepted. The form is judged before the range,
// so a text with a stray character is invalid even where its digits alone would overflow.
TEST(ZDialogueSyntaxTest, Integers) {
    enum class Kind { Value, Invalid, OutOfRange };
    struct Case {
        std::string text;
        Kind kind;
        // Read only for Kind::Value; the zeros of the other cases mean nothing.
        std::int32_t value;
    };
    // The limits are tried from both sides: 2147483647 fits and 2147483648 does not, -2147483648
    // fits and -2147483649 does not.
    const std::vector<Case> cases = {
        {"10001", Kind::Value, 10001}, {" -7\t", Kind::Value, -7}, {"+0", Kind::Value, 0},
        {"2147483647", Kind::Value, 2147483647}, {"-2147483648", Kind::Value, -2147483647 - 1},
        {"", Kind::Invalid, 0}, {"-", Kind::Invalid, 0}, {"1.5", Kind::Invalid, 0}, {"12a", Kind::Invalid, 0},
        // Not integers however long their digits run before the fault.
        {"99999999999x", Kind::Invalid, 0}, {"-99999999999999999999 1", Kind::Invalid, 0},
        {"2147483648", Kind::OutOfRange, 0}, {"-2147483649", Kind::OutOfRange, 0},
        {"99999999999999999999", Kind::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        switch (c.kind) {
            case Kind::Value: EXPECT_EQ(ZDialogueSyntax::ParseInt32(c.text), c.value); break;
            case Kind::Invalid: EXPECT_THROW(ZDialogueSyntax::ParseInt32(c.text), std::invalid_argument); break;
            case Kind::OutOfRange: EXPECT_THROW(ZDialogueSyntax::ParseInt32(c.text), std::out_of_range); break;
        }
    }
}

// Digits may be missing on one side of the point but not on both, and an exponent needs digits:
// ".5" and "5." are numbers, "." and "1e" are not. The decimal comma and the words inf and nan are
// refused.
TEST(ZDialogueSyntaxTest, Numbers) {
    struct Case {
        std::string text;
        std::optional<double> value;  // none: invalid
    };
    const std::vector<Case> cases = {
        {"1.5", 1.5}, {" 2 ", 2}, {"-0.25", -0.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e1", 10},
        {"2E-1", 0.2}, {"", {}}, {"abc", {}}, {"1,5", {}}, {"inf", {}}, {"nan", {}}, {"1e", {}},
        {".", {}}, {"--1", {}}, {"1 2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_DOUBLE_EQ(ZDialogueSyntax::ParseNumber(c.text), *c.value);
        } else {
            EXPECT_THROW(ZDialogueSyntax::ParseNumber(c.text), std::invalid_argument);
        }
    }
    // Well formed, but beyond the largest double of about 1.8e308, so this is a range error and
    // neither infinity nor an invalid form.
    EXPECT_THROW(ZDialogueSyntax::ParseNumber("1e999"), std::out_of_range);
}

// No text at all is blank, and so are spaces outside ASCII. The word "null" is ordinary text.
TEST(ZDialogueSyntaxTest, Blank) {
    EXPECT_TRUE(ZDialogueSyntax::IsBlank(std::optional<std::string>()));
    EXPECT_TRUE(ZDialogueSyntax::IsBlank(std::string_view("\xC2\xA0\xE2\x80\x83 ")));
    EXPECT_FALSE(ZDialogueSyntax::IsBlank(std::string_view(" a ")));
    EXPECT_FALSE(ZDialogueSyntax::IsBlank(std::string_view("null")));
    EXPECT_FALSE(ZDialogueSyntax::IsBlank(std::string_view("\xE4\xBD\xA0")));  // 你
    // These are the first two bytes of a three-byte blank; an incomplete sequence counts as
    // content.
    EXPECT_FALSE(ZDialogueSyntax::IsBlank(std::string_view("\xE3\x80")));      // truncated sequence
}
