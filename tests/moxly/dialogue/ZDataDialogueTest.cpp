/*
 * Checks the state that says where a dialogue stands: file, block id and line index, plus the
 * loaded blocks in which the current line is looked up. BlockSet takes the place from a path of
 * file and block, and DLineNow turns the place into a line or null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/NullReferenceError.h"
#include "moxly/data/ZDataDialogue.h"

using moxly::ZConfigDialogue;
using moxly::ZDataDialogue;

namespace {

// Block 10001 has two lines and block 10002 exists without any, so an empty block can be told from
// an absent one.
std::shared_ptr<moxly::ZDialogueBlocks> TwoBlocks() {
    auto blocks = std::make_shared<moxly::ZDialogueBlocks>();
    ZConfigDialogue a;
    a.Content = "a";
    ZConfigDialogue b;
    b.Content = "b";
    (*blocks)[10001] = {a, b};
    (*blocks)[10002] = {};
    return blocks;
}

}  // namespace

TEST(ZDataDialogueTest, NewState) {
    ZDataDialogue d;
    EXPECT_EQ(d.DID, -1);
    EXPECT_EQ(d.DIndex, 0);
    EXPECT_FALSE(d.DFile);
    EXPECT_FALSE(d.DFileOld);
    EXPECT_FALSE(d.DNextInfo);
    EXPECT_FALSE(d.DCodeWaiting);
    EXPECT_TRUE(d.DCodes.empty());
    EXPECT_TRUE(d.DCodesLater.empty());
    EXPECT_EQ(d.DLineNow(), nullptr);
}

TEST(ZDataDialogueTest, BlockSetAppliesFileBlockAndIndex) {
    struct Case {
        std::string path;
        int index;
        std::string file;
        int id;
    };
    // The path is cut at slashes: the first piece is the file, the second the block id, and
    // further ones are ignored, so "End/10004/7" gives End and 10004. "/5" sets an empty file
    // name, which is not the same as no file.
    const std::vector<Case> cases = {
        {"Start/10001", -1, "Start", 10001},
        {"Start/10001", 0, "Start", 10001},
        {"End/10004/7", 0, "End", 10004},
        {"End/ +12 ", 3, "End", 12},
        {"/5", 2, "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ZDataDialogue d;
        // Index -1 stands for the call without an index, which must itself leave DIndex at -1.
        if (c.index == -1) {
            d.BlockSet(c.path);
        } else {
            d.BlockSet(c.path, c.index);
        }
        EXPECT_EQ(d.DFile, c.file);
        EXPECT_EQ(d.DID, c.id);
        EXPECT_EQ(d.DIndex, c.index);
        EXPECT_FALSE(d.DFileOld);
    }
}

TEST(ZDataDialogueTest, BlockSetFailuresKeepTheOldPlace) {
    ZDataDialogue d;
    d.BlockSet("Start/10001", 4);
    // The file name is stored before the block id is read. "Other" has no second piece, so the
    // call throws with DFile already changed while id and index stay at 10001 and 4.
    EXPECT_THROW(d.BlockSet("Other"), std::out_of_range);
    EXPECT_EQ(d.DFile, "Other");
    EXPECT_EQ(d.DID, 10001);
    EXPECT_EQ(d.DIndex, 4);
    EXPECT_THROW(d.BlockSet("Third/abc", 0), std::invalid_argument);
    EXPECT_EQ(d.DFile, "Third");
    EXPECT_EQ(d.DID, 10001);
    EXPECT_EQ(d.DIndex, 4);
    EXPECT_THROW(d.BlockSet(std::nullopt), engine::NullReferenceError);
}

TEST(ZDataDialogueTest, LineNowFindsOnlyExistingLines) {
    ZDataDialogue d;
    d.DID = 10001;
    EXPECT_EQ(d.DLineNow(), nullptr);  // before any load
    d.DFileBlocks = TwoBlocks();
    struct Case {
        int id, index;
        const char* content;  // null: no line
    };
    // Index 2 is one past the last line and -1 lies before the first; 10002 is an empty block and
    // 9 is no block. Each gives null and none throws.
    const std::vector<Case> cases = {
        {10001, 0, "a"}, {10001, 1, "b"}, {10001, 2, nullptr}, {10001, -1, nullptr}, {10002, 0, nullptr}, {9, 0, nullptr},
    };
    for (const auto& c : cases) {
        d.DID = c.id;
        d.DIndex = c.index;
        auto* line = d.DLineNow();
        if (c.content) {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->Content, c.content);
        } else {
            EXPECT_EQ(line, nullptr) << c.id << "/" << c.index;
        }
    }
}
