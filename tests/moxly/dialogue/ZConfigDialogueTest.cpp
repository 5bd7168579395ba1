/*
 * Checks the property list of a dialogue line record and how a JSON object fills such a record by
 * member name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/JsonNode.h"
#include "moxly/JsonNodeExtension.h"
#include "moxly/RecordPropertyList.h"
#include "moxly/data/ZConfigDialogue.h"

using moxly::ZConfigDialogue;

TEST(ZConfigDialogueTest, PropertiesInDeclarationOrder) {
    std::vector<std::string> names;
    for (const auto* p : moxly::RecordPropertyList<ZConfigDialogue>::Of().Items()) {
        names.push_back(p->Name);
        EXPECT_TRUE(p->Writable) << p->Name;
    }
    // The comparison covers order as well as names, so adding, renaming or moving a property of
    // the record must be followed here.
    EXPECT_EQ(names, (std::vector<std::string>{"BlockID", "Index", "Name", "FrameType", "Icon", "Content", "Voice", "Codes",
                                                "InnerID"}));
}

TEST(ZConfigDialogueTest, ALineObjectFillsTheRecord) {
    auto node = engine::JsonNode::Parse(R"({"BlockID": 10001, "Index": 3, "Content": "abc", "Name": null})");
    auto line = moxly::JsonNodeExtension::Deserialize<ZConfigDialogue>(node);
    EXPECT_EQ(line.BlockID, 10001);
    EXPECT_EQ(line.Index, 3);
    EXPECT_EQ(line.Content, "abc");
    // An explicit null leaves no text, while the missing "Codes" below gives the empty text; code
    // reading a line has to tell the two apart.
    EXPECT_EQ(line.Name, std::nullopt);
    EXPECT_EQ(line.Codes, "");
    EXPECT_EQ(line.InnerID, 0);
}
