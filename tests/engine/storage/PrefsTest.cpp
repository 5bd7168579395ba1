/*
 * Checks the integer and string preferences kept in prefs.json inside the data folder: defaults,
 * saving, kinds, damaged files and a change of folder. Prefs and Files are process-wide, so the
 * fixture points them at a temporary folder and resets both afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Files;
using engine::Prefs;
using testing_support::TempDir;

namespace {

// The dir member is built before the constructor body and removed after the destructor body, so
// the data folder setting is moved away before the temporary folder goes.
class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() {
        Files::SetDataFolder(dir.Path());
        Prefs::Reload();
    }
    ~PrefsTest() override {
        Files::SetDataFolder("");
        Prefs::Reload();
    }
    TempDir dir;
};

}  // namespace

TEST_F(PrefsTest, IntegersAndStringsPersistInTheDataFolder) {
    EXPECT_FALSE(Files::Exists(dir.File("prefs.json")));
    EXPECT_EQ(Prefs::GetInt("IsDebug"), 0);
    EXPECT_EQ(Prefs::GetInt("IsDebug", 7), 7);
    EXPECT_EQ(Prefs::GetString("BlockPath", "none"), "none");
    EXPECT_FALSE(Prefs::HasKey("IsDebug"));

    Prefs::SetInt("IsDebug", 1);
    Prefs::SetString("BlockPath", "Start/10001");
    Prefs::SetString("名字", "占卜师");
    EXPECT_EQ(Prefs::Path(), dir.File("prefs.json"));
    // Each Set call has already written the file, with no separate save. Keys come out sorted, not
    // in the order they were set.
    EXPECT_EQ(Files::ReadAllText(Prefs::Path()), R"({"BlockPath":"Start/10001","IsDebug":1,"名字":"占卜师"})");

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IsDebug"), 1);
    EXPECT_EQ(Prefs::GetString("BlockPath"), "Start/10001");
    EXPECT_EQ(Prefs::GetString("名字"), "占卜师");
    EXPECT_TRUE(Prefs::HasKey("BlockPath"));
}

TEST_F(PrefsTest, AKeyHoldsOneKindAtATime) {
    Prefs::SetInt("k", 5);
    // Asking for the other kind gives the default; nothing is converted, so the string "5" is not
    // read as an integer either.
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    Prefs::SetString("k", "5");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "5");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("k"), "5");  // the file keeps the kind
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    Prefs::SetInt("a", 1);
    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Files::ReadAllText(Prefs::Path()), "{}");
}

TEST_F(PrefsTest, AnUnreadableFileIsLoggedAndReplaced) {
    Files::WriteAllText(dir.File("prefs.json"), R"({"IsDebug":1,"IsDebug":2})");
    testing_support::LogCapture log;
    // The warning is caught here although Reload ran in the fixture, so the file is read on first
    // use and not by Reload itself.
    EXPECT_EQ(Prefs::GetInt("IsDebug", -1), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "duplicate member")) << log.Lines().size();
    Prefs::SetInt("IsDebug", 0);
    EXPECT_EQ(Files::ReadAllText(dir.File("prefs.json")), R"({"IsDebug":0})");
    // Values of other kinds are skipped, not fatal.
    Files::WriteAllText(dir.File("prefs.json"), R"({"a":1.5,"b":[1],"c":3,"d":"x"})");
    // Needed because the file was changed behind the back of the values already in memory.
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
    EXPECT_EQ(Prefs::GetString("d"), "x");
    // The byte 0xFF cannot occur in UTF-8. The rejected value must not leave its key behind.
    EXPECT_THROW(Prefs::SetString("bad", "\xFF"), std::invalid_argument);
    EXPECT_FALSE(Prefs::HasKey("bad"));
}

TEST_F(PrefsTest, FollowsTheDataFolder) {
    Prefs::SetInt("here", 1);
    TempDir other;
    Files::SetDataFolder(other.Path());
    // No Reload is called here: the change of folder alone must switch to the other file.
    EXPECT_FALSE(Prefs::HasKey("here"));
    Prefs::SetInt("there", 2);
    Files::SetDataFolder(dir.Path());
    EXPECT_EQ(Prefs::GetInt("here"), 1);
    EXPECT_FALSE(Prefs::HasKey("there"));
}
