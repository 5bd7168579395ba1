/*
 * Runs the start-up of ZMgrData frame by frame, over the shipped configuration files or a broken
 * copy of them. The resource root, the data folder and the settings file have to be in place
 * before DataScene is made, because creation reads the settings and the frames after it read the
 * tables. Success shows as a single FirstEnter, counted by FirstEnterShows, and a visible first
 * window. Failure shows as one error line that the message box repeats.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/NullReferenceError.h"
#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "game/data/gen/TbLocale.h"
#include "support/DataFolderScope.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"
#include "support/SystemLanguageScope.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::SystemLanguage;
using game::ZEnumLocale;
using game::ZMgrData;
using testing_support::DataFolderScope;
using testing_support::LogCapture;
using testing_support::SystemLanguageScope;

namespace {

// The shipped configuration files, as the game finds them.
std::filesystem::path ShippedRoot() { return std::filesystem::path(FS_SOURCE_ASSETS) / "Resources"; }

void WriteRaw(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

struct StartupTest : ::testing::Test {
    // The program hands the engine the shipped resources; so does this test.
    testing_support::ResourceRootScope shipped{ShippedRoot()};
    DataFolderScope data;
    SystemLanguageScope language{SystemLanguage::English};
    LogCapture log;

    int Count(const std::string& fragment) const {
        int n = 0;
        // Adds 1 for each line that holds the fragment, however often it occurs within that line.
        for (const auto& l : log.Lines()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }
};

// A copy of the shipped resources whose configuration files a test may break.
struct BrokenConfigs {
    // Declared before root, so it is destroyed after it: the resource root is given back before
    // the folder it points to is deleted.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::ResourceRootScope> root;

    BrokenConfigs() {
        // Copies the files directly inside Configs. The root is switched only afterwards, which is
        // why it is a pointer filled in the constructor body.
        std::filesystem::copy(ShippedRoot() / "Configs", std::filesystem::path(dir.Path()) / "Configs");
        root = std::make_unique<testing_support::ResourceRootScope>(dir.Path());
    }
    std::filesystem::path File(const std::string& name) const {
        return std::filesystem::path(dir.Path()) / "Configs" / (name + ".json");
    }
};

}  // namespace

// The whole chain from the shipped files: the data folder at creation, the tables and the
// language table after the next frame and one more update step, then FirstEnter once.
TEST_F(StartupTest, TheChainLoadsTheShippedFilesAndEntersOnce) {
    DataScene s;
    ASSERT_TRUE(s.Data());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "存档位置为" + data.Path()));
    EXPECT_FALSE(s.Data()->Config) << "nothing is loaded at creation";
    EXPECT_EQ(ZMgrData::Settings.Version, "1.0");
    EXPECT_EQ(s.Data()->Temp.TarotCount, 2);

    // The frames are stepped one at a time to pin the moment of entry: nothing after the first,
    // everything after the second.
    s.Frames(1);
    EXPECT_EQ(s.Game()->firstEnters, 0) << "not after the first frame";
    EXPECT_EQ(Count("配置表读取完毕"), 0);
    s.Frames(1);
    EXPECT_EQ(s.Game()->firstEnters, 1) << "after one more update step";
    EXPECT_EQ(Count("配置表读取完毕"), 1);
    ASSERT_TRUE(s.Data()->Config);
    EXPECT_FALSE(s.Data()->Config->TbChara.DataList().empty());
    EXPECT_TRUE(s.First()->ActiveSelf()) << "the first window is shown";
    // Thirty more frames show that the chain does not run again.
    s.Settle();
    EXPECT_EQ(s.Game()->firstEnters, 1);
    EXPECT_EQ(Count("配置表读取完毕"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(s.Box()->ActiveSelf());

    EXPECT_THROW(s.Data()->LocaleText("no such key, anywhere"), std::out_of_range);
}

// Settings.Locale picks the language file; the table of "tblocale" itself is loaded too.
TEST_F(StartupTest, TheLanguageTableIsTheOneOfTheSettings) {
    struct Case {
        int number;
        const char* title;  // "title_new" in that language
    };
    // Number 9 names no language and falls back to the English file.
    const Case cases[] = {{0, "New Game"}, {1, "新的开始"}, {2, "新的開始"}, {3, "はじめから"}, {9, "New Game"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        WriteRaw(ZMgrData::PathSettings(), R"({"Version":"1.0","Locale":)" + std::to_string(c.number) + "}");
        DataScene s;
        s.Frames(2);
        ASSERT_EQ(s.Game()->firstEnters, 1);
        // Two different tables: LocaleText reads the file of the chosen language, while TbLocale
        // in Config comes from "tblocale" and gives the Chinese text whatever the setting.
        EXPECT_EQ(s.Data()->LocaleText("title_new"), c.title);
        EXPECT_EQ(s.Data()->Config->TbLocale["title_new"].Translated, "新的开始");
    }
}

// A chain that cannot load a file says which and why, in the log and the message box, and
// never enters the game.
TEST_F(StartupTest, ABrokenConfigurationStopsTheChainAndSaysWhere) {
    struct Case {
        const char* name;
        std::function<void(BrokenConfigs&)> breakIt;
        std::vector<std::string> reason;  // all in the one error
        bool configBuilt;
    };
    // configBuilt tells how far the chain came. A bad table leaves Config unset, but the language
    // file is loaded after the tables, so its failure leaves Config in place. The first row breaks
    // two files and expects the missing one to be named, which shows that all texts are fetched
    // before any is parsed.
    const Case cases[] = {
        {"a missing file, before any table is parsed",
         [](BrokenConfigs& b) {
             std::filesystem::remove(b.File("tbtarot"));
             WriteRaw(b.File("tbchara"), "[{\"ID\": 1}]");
         },
         {"Configs/tbtarot", "no such text resource"}, false},
        {"text that is not JSON", [](BrokenConfigs& b) { WriteRaw(b.File("tbitem"), "[{\"ID\": 1,"); },
         {"Configs/tbitem", "line 1"}, false},
        {"a record without a key",
         [](BrokenConfigs& b) {
             WriteRaw(b.File("tbclue"), R"([{"ID":"a","Character":"lily","Description":"x"},{"ID":"b","Description":"y"}])");
         },
         {"Configs/tbclue", "TbClue row 1", "member \"Character\" is missing"}, false},
        {"a row that is no object", [](BrokenConfigs& b) { WriteRaw(b.File("tbproduct"), "[5]"); },
         {"Configs/tbproduct", "TbProduct row 0", "expected an object"}, false},
        {"a repeated id",
         [](BrokenConfigs& b) {
             // IDs are cut to whole numbers before they are compared, so 5.9 becomes 5 and
             // collides with the first row.
             WriteRaw(b.File("tbitem"), R"([{"ID":5,"Name":"a","Icon":"a"},{"ID":5.9,"Name":"b","Icon":"b"}])");
         },
         {"Configs/tbitem", "TbItem row 1", "duplicate ID 5"}, false},
        {"a missing language file", [](BrokenConfigs& b) { std::filesystem::remove(b.File("tblocaleen")); },
         {"Configs/tblocaleen", "no such text resource"}, true},
        {"a malformed language file", [](BrokenConfigs& b) { WriteRaw(b.File("tblocaleen"), R"([{"ID":"k"}])"); },
         {"Configs/tblocaleen", "TbLocale row 0", "member \"Translated\" is missing"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the scene, so the broken files are in use when the chain starts and stay
        // there until the scene is gone.
        BrokenConfigs configs;
        c.breakIt(configs);
        log.Clear();
        DataScene s;
        s.Settle();
        EXPECT_EQ(s.Game()->firstEnters, 0);
        EXPECT_FALSE(s.First()->ActiveSelf());
        EXPECT_EQ(Count("配置表读取完毕"), 0);
        EXPECT_EQ(static_cast<bool>(s.Data()->Config), c.configBuilt);
        // The kind of error tells the two failures apart: this one means no language table was
        // loaded, whereas a missing key in a loaded table throws std::out_of_range.
        EXPECT_THROW(s.Data()->LocaleText("title_new"), engine::NullReferenceError) << "no language table";

        // Stops the test unless there is exactly one error, since the checks below take that line
        // as the full report and compare the box with it.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        std::string logged;
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Error) logged = l.text;
        for (const auto& part : c.reason) EXPECT_NE(logged.find(part), std::string::npos) << logged;
        EXPECT_EQ(logged.rfind("error:", 0), 0u) << logged;
        EXPECT_TRUE(s.Box()->ActiveSelf()) << "the player sees why the game did not start";
        EXPECT_EQ(s.BoxText(), logged);
    }
}
