/*
 * Drives the saving and loading of ZMgrData against real files in a data folder that belongs to
 * each test. A test puts a file in place, as raw text or through PersistSave or SettingsSave,
 * loads it, and compares the record, the log, the message box and often the exact bytes.
 * PersistLoad returns its record and leaves storing it in Persist to the caller, while
 * SettingsLoad fills the static Settings. Creating a DataScene loads the settings too, so a test
 * that cares about them sets the language and the file first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataTestScene.h"
#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "engine/storage/IoError.h"
#include "game/data/ZDataPersist.h"
#include "game/data/ZDataSettings.h"
#include "support/DataFolderScope.h"
#include "support/LogCapture.h"
#include "support/SystemLanguageScope.h"

using engine::LogLevel;
using engine::SystemLanguage;
using game::ZDataPersist;
using game::ZDataSettings;
using game::ZEnumLocale;
using game::ZMgrData;
using testing_support::DataFolderScope;
using testing_support::LogCapture;
using testing_support::SystemLanguageScope;

namespace {

// The exact text of a new game's save: members in this order, no blanks between them, and an unset
// BlockPath written as null, not left out.
constexpr const char* FreshSave =
    R"({"CharaList":[],"ClueSet":[],"ClueSetNew":[],"BlockPath":null,"HP":6,"Flags":[],"Version":"1.0"})";

// Binary mode keeps line ends as given, and truncation drops what an earlier case left in the
// file. The folder must exist already, because the stream creates none.
void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The data folder, the system language and the log are the test's; the scene is made on demand
// so that a test can put files in place before ZMgrData reads them.
struct FilesTest : ::testing::Test {
    // Members are built from top to bottom and undone in reverse, so the data folder is the first
    // thing set and the last thing restored.
    DataFolderScope data;
    SystemLanguageScope language{SystemLanguage::English};
    LogCapture log;

    // Information lines are left out of the count, so they may appear without failing a test that
    // expects no problems.
    int Problems() const { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }
    std::string Read(const std::string& path) const { return engine::Files::ReadAllText(path); }
};

// A record whose values differ from the defaults and would expose a wrong container: "Lily" twice
// shows that CharaList is a list that keeps duplicates, "c9, c1, c5" is in no sorted order, and HP
// is 4 where a fresh record has 6.
ZDataPersist Sample() {
    ZDataPersist p;
    p.Version = "1.0";
    p.CharaList = {"Lily", "Mask", "Lily"};
    for (const char* c : {"c9", "c1", "c5"}) p.ClueSet.Add(c);
    p.ClueSetNew.Add("c5");
    p.BlockPath = "Lily1/20003";
    p.HP = 4;
    for (const char* f : {"isMake", "isKeyword1"}) p.Flags.Add(f);
    return p;
}

}  // namespace

TEST_F(FilesTest, ANewGameGetsAFreshRecordWithoutAFileAndSavesItByteForByte) {
    DataScene s;
    // Both values differ from those of a fresh visit record (2 and 0), so a reset by PersistLoad
    // would show below.
    s.Data()->Temp.TarotCount = 1;
    s.Data()->Temp.ProductID = 3;
    log.Clear();
    // Starts as the opposite of the expected answer, so PersistLoad has to write it itself.
    bool hasFile = true;
    ZDataPersist fresh = s.Data()->PersistLoad(-999, hasFile);
    EXPECT_EQ(s.Data()->Temp.TarotCount, 1) << "a new game keeps the visit record in use";
    EXPECT_EQ(s.Data()->Temp.ProductID, 3);
    EXPECT_FALSE(hasFile);
    EXPECT_EQ(fresh.Version, "1.0");
    EXPECT_EQ(fresh.HP, 6);
    EXPECT_TRUE(fresh.CharaList.empty());
    EXPECT_TRUE(fresh.ClueSet.Empty());
    EXPECT_TRUE(fresh.ClueSetNew.Empty());
    EXPECT_TRUE(fresh.Flags.Empty());
    EXPECT_FALSE(fresh.BlockPath);
    EXPECT_TRUE(log.Lines().empty()) << "no message, no log";
    EXPECT_FALSE(moxly::ZMgrUI::Ins->MsgData());
    EXPECT_EQ(ZMgrData::PathPersist(-999), data.File("savedata-999.sav"));
    EXPECT_FALSE(engine::Files::Exists(ZMgrData::PathPersist(-999))) << "loading writes nothing";

    // The load above only returned its record. Persist stays unset until the assignment below, and
    // saving without it throws and does not write an empty file.
    EXPECT_THROW(s.Data()->PersistSave(0), engine::NullReferenceError) << "no game started yet";
    s.Data()->Persist = fresh;
    // The record came from number -999 and goes to number 0: the file is chosen by the argument of
    // the save, not by where the record was loaded from.
    s.Data()->PersistSave(0);
    EXPECT_EQ(Read(data.File("savedata0.sav")), FreshSave);
    s.Data()->PersistSave(0);
    EXPECT_EQ(Read(data.File("savedata0.sav")), FreshSave) << "saving twice writes the same text";
}

TEST_F(FilesTest, ASaveKeepsTheOrderOfItsSetsAndItsTextThroughASaveAndALoad) {
    DataScene s;
    s.Data()->Persist = Sample();
    // The file must say "1.0" although the record says "0.1", because saving stamps the current
    // version. The Chinese path must appear as its own characters, not as escape sequences.
    s.Data()->Persist->Version = "0.1";
    s.Data()->Persist->BlockPath = "开始/10001";
    s.Data()->PersistSave(0);
    EXPECT_EQ(Read(ZMgrData::PathPersist(0)),
              R"({"CharaList":["Lily","Mask","Lily"],"ClueSet":["c9","c1","c5"],"ClueSetNew":["c5"],)"
              R"("BlockPath":"开始/10001","HP":4,"Flags":["isMake","isKeyword1"],"Version":"1.0"})");
    log.Clear();
    bool hasFile = false;
    ZDataPersist back = s.Data()->PersistLoad(0, hasFile);
    EXPECT_TRUE(hasFile);
    EXPECT_EQ(back, *s.Data()->Persist);
    // Checked apart from the equality above, so the order is pinned even if comparing two sets
    // were to disregard it.
    EXPECT_EQ(back.ClueSet.Items(), (std::vector<std::string>{"c9", "c1", "c5"}));
    EXPECT_EQ(Problems(), 0);
}

TEST_F(FilesTest, SaveFilesThatLoadWithTheirValues) {
    struct Case {
        const char* name;
        std::string text;
        ZDataPersist expected;
        const char* logged;  // nullptr: nothing
    };
    // Each expected record is the sample with one member changed: a missing HP becomes the default
    // 6, 99 and 1e30 are brought down to 6, -3 is brought up to 0, and version "0.9" is kept as
    // read.
    ZDataPersist noHP = Sample();
    noHP.HP = 6;
    ZDataPersist old = Sample();
    old.Version = "0.9";
    ZDataPersist high = Sample();
    high.HP = 6;
    ZDataPersist low = Sample();
    low.HP = 0;
    // Members missing from the file keep their defaults, the unknown "Gold" is ignored without a
    // log line, and "a", "b", "a" ends as the set "a", "b".
    ZDataPersist bare;
    bare.Version = "1.0";
    bare.ClueSet = {"a", "b"};
    // Everything except HP and Version, which each row adds in its own way.
    const std::string body = R"("CharaList":["Lily","Mask","Lily"],"ClueSet":["c9","c1","c5"],"ClueSetNew":["c5"],)"
                             R"("BlockPath":"Lily1/20003","Flags":["isMake","isKeyword1"])";
    const Case cases[] = {
        {"without HP", "{" + body + R"(,"Version":"1.0"})", noHP, nullptr},
        {"another version", "{" + body + R"(,"HP":4,"Version":"0.9"})", old, "Not Compatible Save"},
        {"HP above 6", "{" + body + R"(,"HP":99,"Version":"1.0"})", high, "\"HP\" 99 is outside 0 to 6"},
        {"HP below 0", "{" + body + R"(,"HP":-3,"Version":"1.0"})", low, "\"HP\" -3 is outside 0 to 6"},
        {"HP beyond 32 bits", "{" + body + R"(,"HP":1e30,"Version":"1.0"})", high, "is outside 0 to 6"},
        {"keys it does not know, a set entry twice",
         R"({"Version":"1.0","ClueSet":["a","b","a"],"Gold":5})", bare, nullptr},
    };
    DataScene s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One scene serves all the rows, which works because PersistLoad reads the file again on
        // each call.
        WriteRaw(ZMgrData::PathPersist(0), c.text);
        log.Clear();
        bool hasFile = false;
        EXPECT_EQ(s.Data()->PersistLoad(0, hasFile), c.expected);
        EXPECT_TRUE(hasFile);
        EXPECT_FALSE(moxly::ZMgrUI::Ins->MsgData());
        // A value out of range or another version costs exactly one log line and never the message
        // box. The box is kept for files that give no record.
        if (c.logged) {
            EXPECT_EQ(Problems(), 1);
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(Problems(), 0);
        }
    }
}

TEST_F(FilesTest, SaveFilesWithoutARecordGiveAFreshOneWithTheMessageBox) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // in the box after "error:" and in the log
    };
    const Case cases[] = {
        {"not JSON", "{\"HP\":", "line 1"},
        {"null", "null", "holds no record (null"},
        {"blanks only", "  \n ", "line 2"},
        {"a list", "[1,2]", "holds no record (an array"},
        {"a member of the wrong kind", R"({"HP":"six"})", "member \"HP\": expected a 32-bit integer, got a string"},
        {"a list entry of the wrong kind", R"({"ClueSet":["a",null]})", "member \"ClueSet\": element 1"},
    };
    DataScene s;
    // Lets the start-up and its fades end first, so that what the box does later comes from the
    // case being run.
    s.Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(ZMgrData::PathPersist(0), c.text);
        log.Clear();
        bool hasFile = false;
        ZDataPersist got = s.Data()->PersistLoad(0, hasFile);
        // True means that a file was found, not that it could be used. The caller still gets a
        // fresh record.
        EXPECT_TRUE(hasFile) << "hasFile keeps what was tested";
        ZDataPersist fresh;
        fresh.Version = "1.0";
        EXPECT_EQ(got, fresh);
        const auto& msg = moxly::ZMgrUI::Ins->MsgData();
        ASSERT_TRUE(msg);
        // Searching backwards from position 0 can only match at the start, so this is a test for
        // the prefix: "error:", then the path of the file, then the reason.
        EXPECT_EQ(msg->Content.value_or("").rfind("error:" + ZMgrData::PathPersist(0) + ": ", 0), 0u) << msg->Content.value_or("");
        EXPECT_NE(msg->Content.value_or("").find(c.reason), std::string::npos) << msg->Content.value_or("");
        EXPECT_TRUE(msg->NoCancel);
        EXPECT_FALSE(msg->CBConfirm);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The first 6 characters are "error:", and the remaining text must stand in the error line
        // of the log.
        EXPECT_TRUE(log.Contains(LogLevel::Error, msg->Content.value_or("").substr(6)));
        s.Settle();
        EXPECT_TRUE(s.Box()->ActiveSelf());
        EXPECT_EQ(s.BoxText(), msg->Content.value_or(""));
        // Without this, the next row could find this row's message and pass its check that a
        // message exists.
        moxly::ZMgrUI::Ins->MsgClear();
    }
}

// However a save file is cut short, loading gives the whole record or a fresh one with the
// message box: never a half-filled record, never a crash.
TEST_F(FilesTest, EveryTruncationOfASaveLoadsWholeOrFresh) {
    DataScene s;
    s.Data()->Persist = Sample();
    s.Data()->Persist->BlockPath = "开始/10001";
    s.Data()->PersistSave(0);
    const std::string full = Read(ZMgrData::PathPersist(0));
    ZDataPersist fresh;
    fresh.Version = "1.0";
    int whole = 0;
    // Runs from the empty file (n = 0) to the full one (n = size). The cut counts bytes, not
    // characters, so some cuts fall inside a Chinese character and leave broken UTF-8.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        WriteRaw(ZMgrData::PathPersist(0), full.substr(0, n));
        // Takes away the message of the previous length. Otherwise the full file, which must raise
        // none, would find the one left by the cut before it.
        moxly::ZMgrUI::Ins->MsgClear();
        bool hasFile = false;
        ZDataPersist got = s.Data()->PersistLoad(0, hasFile);
        EXPECT_TRUE(hasFile);
        if (got == *s.Data()->Persist) {
            ++whole;
            EXPECT_FALSE(moxly::ZMgrUI::Ins->MsgData());
        } else {
            EXPECT_EQ(got, fresh);
            ASSERT_TRUE(moxly::ZMgrUI::Ins->MsgData());
            EXPECT_EQ(moxly::ZMgrUI::Ins->MsgData()->Content.value_or("").rfind("error:", 0), 0u);
        }
    }
    // The closing brace is the last byte, so each shorter text is unfinished JSON and exactly one
    // length can succeed.
    EXPECT_EQ(whole, 1) << "only the whole file is the record";
}

TEST_F(FilesTest, TheDefaultsComeFromTheSystemLanguageAndAreWrittenByteForByte) {
    struct Case {
        SystemLanguage system;
        ZEnumLocale locale;
    };
    const Case cases[] = {
        {SystemLanguage::ChineseSimplified, ZEnumLocale::CHS}, {SystemLanguage::Chinese, ZEnumLocale::CHS},
        {SystemLanguage::ChineseTraditional, ZEnumLocale::CHT}, {SystemLanguage::Japanese, ZEnumLocale::JA},
        {SystemLanguage::English, ZEnumLocale::EN},           {SystemLanguage::Other, ZEnumLocale::EN},
        {SystemLanguage::Unknown, ZEnumLocale::EN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.system));
        // Overrides the fixture's English for one row. The loop never saves, so no settings file
        // exists and each load has to take the defaults.
        SystemLanguageScope system(c.system);
        log.Clear();
        ZMgrData::SettingsLoad();
        EXPECT_EQ(ZMgrData::Settings.Locale, c.locale);
        EXPECT_EQ(ZMgrData::Settings.Version, "1.0");
        EXPECT_EQ(ZMgrData::Settings.VolTotal, 0.8f);
        EXPECT_EQ(ZMgrData::Settings.VolBGM, 0.8f);
        EXPECT_EQ(ZMgrData::Settings.VolSFX, 0.8f);
        EXPECT_FALSE(ZMgrData::Settings.IsMute);
        EXPECT_TRUE(log.Lines().empty());
    }

    // The loop ended with EN in the static Settings, so finding CHS after the scene is made proves
    // that its creation loads the settings again.
    SystemLanguageScope chinese(SystemLanguage::ChineseSimplified);
    DataScene s;
    EXPECT_EQ(ZMgrData::Settings.Locale, ZEnumLocale::CHS);
    s.Data()->SettingsSave();
    EXPECT_EQ(ZMgrData::PathSettings(), data.File("settings.sav"));
    EXPECT_EQ(Read(ZMgrData::PathSettings()),
              R"({"Version":"1.0","Locale":1,"VolTotal":0.8,"VolBGM":0.8,"VolSFX":0.8,"IsMute":false})");
}

// Settings are more lenient than saves in what they report: even another version only reaches the
// log. The version is loaded as found, unset if missing, and only a save brings it to "1.0".
TEST_F(FilesTest, SettingsFilesLoadAsTheyCanAndTheNextSaveWritesTheVersion) {
    struct Case {
        const char* name;
        const char* text;
        ZEnumLocale locale;
        float total, bgm, sfx;
        std::optional<std::string> version;
        const char* logged;  // nullptr: nothing
        LogLevel level;
    };
    // A volume is clamped to its range, so -0.5 gives 0, and 3 and 1e300 give 1. A language is
    // not: 7 gives EN, not the nearest value 3. A fraction is cut before the check, so 2.7 becomes
    // 2 (CHT) without a log line. The level of a row that logs nothing is not looked at.
    const Case cases[] = {
        {"only a volume", R"({"VolTotal":0.5})", ZEnumLocale::EN, 0.5f, 0.8f, 0.8f, std::nullopt,
         "Not Compatible Settings", LogLevel::Error},
        {"another version", R"({"Version":"0.9","Locale":3,"IsMute":true})", ZEnumLocale::JA, 0.8f, 0.8f, 0.8f, "0.9",
         "Not Compatible Settings", LogLevel::Error},
        {"a language that names no file", R"({"Version":"1.0","Locale":7})", ZEnumLocale::EN, 0.8f, 0.8f, 0.8f, "1.0",
         "\"Locale\" 7 is outside 0 to 3", LogLevel::Warning},
        {"a negative language", R"({"Version":"1.0","Locale":-1})", ZEnumLocale::EN, 0.8f, 0.8f, 0.8f, "1.0",
         "\"Locale\" -1 is outside 0 to 3", LogLevel::Warning},
        {"a fractional language", R"({"Version":"1.0","Locale":2.7})", ZEnumLocale::CHT, 0.8f, 0.8f, 0.8f, "1.0",
         nullptr, LogLevel::Info},
        {"a volume below 0", R"({"Version":"1.0","VolBGM":-0.5})", ZEnumLocale::EN, 0.8f, 0.0f, 0.8f, "1.0",
         "\"VolBGM\" -0.5 is outside 0 to 1", LogLevel::Warning},
        {"a volume above 1", R"({"Version":"1.0","VolSFX":3})", ZEnumLocale::EN, 0.8f, 0.8f, 1.0f, "1.0",
         "\"VolSFX\" 3 is outside 0 to 1", LogLevel::Warning},
        {"a volume beyond float range", R"({"Version":"1.0","VolTotal":1e300})", ZEnumLocale::EN, 1.0f, 0.8f, 0.8f,
         "1.0", "\"VolTotal\"", LogLevel::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(ZMgrData::PathSettings(), c.text);
        log.Clear();
        ZMgrData::SettingsLoad();
        const ZDataSettings& got = ZMgrData::Settings;
        EXPECT_EQ(got.Locale, c.locale);
        EXPECT_EQ(got.VolTotal, c.total);
        EXPECT_EQ(got.VolBGM, c.bgm);
        EXPECT_EQ(got.VolSFX, c.sfx);
        EXPECT_EQ(got.Version, c.version);
        if (c.logged) {
            // Counts all lines, information included, so a second message of any level would fail
            // the row.
            EXPECT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(c.level, c.logged));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }

    // The file has to be there before the scene is made, because creation reads it. The 0.5 then
    // survives into the saved text, while the missing members are written out with their defaults.
    WriteRaw(ZMgrData::PathSettings(), R"({"VolTotal":0.5})");
    DataScene s;
    s.Data()->SettingsSave();
    EXPECT_EQ(Read(ZMgrData::PathSettings()),
              R"({"Version":"1.0","Locale":0,"VolTotal":0.5,"VolBGM":0.8,"VolSFX":0.8,"IsMute":false})");
}

TEST_F(FilesTest, UnreadableSettingsLeaveTheDefaultsAndAreReplacedAtTheSameStart) {
    // A number too large for any floating type does not parse at all.
    const char* texts[] = {"not json", "null", R"({"Locale":"1"})", R"({"IsMute":0})", "[]", R"({"VolTotal":1e999})"};
    // With Japanese, the default language differs from EN and from the "1" in one of the texts, so
    // a value that leaked from a rejected file would show.
    SystemLanguageScope japanese(SystemLanguage::Japanese);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        WriteRaw(ZMgrData::PathSettings(), text);
        log.Clear();
        ZMgrData::SettingsLoad();
        // One bad member rejects the whole file: the expected settings are the plain defaults plus
        // the version and the system language.
        ZDataSettings defaults;
        defaults.Version = "1.0";
        defaults.Locale = ZEnumLocale::JA;
        EXPECT_EQ(ZMgrData::Settings, defaults);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, ZMgrData::PathSettings()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "ZMgrData::SettingsLoad"));
    }
    // The last bad text is still on disk here, so the scene starts from an unreadable file and the
    // save below has to replace it.
    DataScene s;
    EXPECT_EQ(s.Data()->Settings.Locale, ZEnumLocale::JA);
    s.Data()->SettingsSave();
    EXPECT_EQ(Read(ZMgrData::PathSettings()),
              R"({"Version":"1.0","Locale":3,"VolTotal":0.8,"VolBGM":0.8,"VolSFX":0.8,"IsMute":false})");
}

TEST_F(FilesTest, VolumesAreWrittenAsTheShortestTextWithADecimalPoint) {
    struct Case {
        float volume;
        const char* text;
    };
    // The text is the shortest that reads back as the same float. 0.70000005f is the float next to
    // 0.7f, so "0.7" would give back its neighbour and all eight digits are needed. Whole values
    // keep ".0".
    const Case cases[] = {{0.5f, "0.5"}, {1.0f, "1.0"}, {0.0f, "0.0"}, {0.8f, "0.8"},
                          {0.1f, "0.1"}, {0.3f, "0.3"}, {0.123456789f, "0.12345679"}, {0.70000005f, "0.70000005"}};
    DataScene s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZMgrData::Settings = ZDataSettings{};
        ZMgrData::Settings.VolBGM = c.volume;
        s.Data()->SettingsSave();
        const std::string text = Read(ZMgrData::PathSettings());
        // The comma after the number matters: without it, "0.1" would also be found in a longer
        // text such as "0.10000000149".
        EXPECT_NE(text.find(std::string("\"VolBGM\":") + c.text + ","), std::string::npos) << text;
        ZMgrData::SettingsLoad();
        EXPECT_EQ(ZMgrData::Settings.VolBGM, c.volume) << "reads back as the same value";
    }
}

TEST_F(FilesTest, WritingWhereNoFileCanBeRaisesTheInputOutputError) {
    DataScene s;
    s.Data()->Persist = Sample();
    // The data folder is pointed at a path that then becomes a regular file, so no file can be
    // created below it. Persist is set beforehand, since PersistSave without a record throws a
    // different error.
    engine::Files::SetDataFolder(data.File("missing/folder"));
    std::filesystem::create_directories(data.File("missing"));
    WriteRaw(data.File("missing/folder"), "a file where the folder should be");
    EXPECT_THROW(s.Data()->PersistSave(0), engine::IoError);
    EXPECT_THROW(s.Data()->SettingsSave(), engine::IoError);
}
