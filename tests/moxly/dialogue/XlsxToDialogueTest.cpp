#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "moxly/XlsxToDialogue.h"

using moxly::XlsxToDialogue;

TEST(XlsxToDialogueTest, ListsOnlyTheSpreadsheetsOfTheFolder) {
    auto files = XlsxToDialogue::ListFiles(std::filesystem::path(FS_TEST_DATA) / "dialogue" / "xlsx");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "a.xlsx");

    auto empty = std::filesystem::temp_directory_path() / ("xlsx-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    EXPECT_TRUE(XlsxToDialogue::ListFiles(empty).empty());
    std::filesystem::remove(empty);
    EXPECT_THROW(XlsxToDialogue::ListFiles(empty), std::filesystem::filesystem_error);
}
