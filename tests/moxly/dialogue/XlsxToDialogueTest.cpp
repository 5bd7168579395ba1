/*
 * Checks which files the spreadsheet folder yields and what reading and exporting write to the
 * log, using the test data folder, a temporary empty one and paths that do not exist.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/StreamingAssets.h"
#include "engine/core/LogLevel.h"
#include "moxly/XlsxToDialogue.h"
#include "support/LogCapture.h"

using moxly::XlsxToDialogue;

TEST(XlsxToDialogueTest, ListsOnlyTheSpreadsheetsOfTheFolder) {
    auto files = XlsxToDialogue::ListFiles(std::filesystem::path(FS_TEST_DATA) / "dialogue" / "Streaming" / "XLSXDialogues");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "a.xlsx");

    // The process id in the name keeps test runs going on side by side out of each other's folder.
    auto empty = std::filesystem::temp_directory_path() / ("xlsx-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    EXPECT_TRUE(XlsxToDialogue::ListFiles(empty).empty());
    // Once removed, the same path serves as the missing folder, which must throw instead of giving
    // an empty list.
    std::filesystem::remove(empty);
    EXPECT_THROW(XlsxToDialogue::ListFiles(empty), std::filesystem::filesystem_error);
}

TEST(XlsxToDialogueTest, ReadingLogsAndExportingDoesNot) {
    testing_support::LogCapture log;
    // The root is static and outlives the test, so the old one is kept and put back at the end.
    auto old = engine::StreamingAssets::Root();
    engine::StreamingAssets::SetRoot(std::filesystem::path(FS_TEST_DATA) / "dialogue" / "Streaming");
    XlsxToDialogue::ExportExcel();
    EXPECT_TRUE(log.Lines().empty());
    XlsxToDialogue::ReadDataDirect();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "对话脚本读取完毕");
    engine::StreamingAssets::SetRoot(std::filesystem::path(FS_TEST_DATA) / "dialogue" / "NoSuchFolder");
    EXPECT_THROW(XlsxToDialogue::ReadDataDirect(), std::filesystem::filesystem_error);
    engine::StreamingAssets::SetRoot(old);
}
