/*
 * Checks whole-file reads and writes, the errors they raise, modification times and the choice of
 * data folder, using real files in a new temporary folder for each test. The data folder and
 * application name are process-wide settings, so the test that changes them holds EnvGuard objects
 * that put them back. The last test forks writer processes, kills them at varying moments and
 * reads the file from the parent, so it depends on POSIX process calls.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "engine/storage/IoError.h"
#include "support/TempDir.h"

using engine::Files;
using engine::IoError;
using testing_support::TempDir;

namespace {

// Restores the data folder settings and one environment variable after a test.
class EnvGuard {
public:
    // The name is kept as a pointer, not copied, so it must outlive the guard; the tests pass
    // string literals.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_.empty()) unsetenv(name_);
        else setenv(name_, old_.c_str(), 1);
        // These are fixed values, not ones saved by the constructor, so a test with two guards
        // resets them twice with the same result.
        Files::SetDataFolder("");
        Files::SetApplicationName("fortune-shop");
    }

private:
    const char* name_;
    std::string old_;
};

// directory_iterator gives entries in no fixed order, so comparing the result with a list is only
// dependable when one entry is expected.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(Files, WritesAndReadsWholeUtf8Text) {
    TempDir dir;
    const std::string path = dir.File("settings.sav");
    EXPECT_FALSE(Files::Exists(path));
    const std::string text = R"({"Name":"占卜师","Line":"来访人次："})";
    Files::WriteAllText(path, text);
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(path), text);
    // A shorter text replaces the longer one entirely.
    Files::WriteAllText(path, "{}");
    EXPECT_EQ(Files::ReadAllText(path), "{}");
    // Two bytes on disk show that no tail of the longer JSON text stayed behind.
    EXPECT_EQ(std::filesystem::file_size(path), 2u);
    Files::WriteAllText(path, "");
    EXPECT_EQ(Files::ReadAllText(path), "");
    // Only the target is left in the folder: no temporary files.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"settings.sav"});
}

TEST(Files, DropsAByteOrderMarkOnRead) {
    TempDir dir;
    const std::string path = dir.File("bom.txt");
    // The first three bytes are the UTF-8 byte order mark. The last hex escape ends at the brace,
    // which is not a hex digit.
    Files::WriteAllText(path, "\xEF\xBB\xBF{\"a\":1}");
    EXPECT_EQ(Files::ReadAllText(path), "{\"a\":1}");
}

TEST(Files, FailuresNameThePath) {
    TempDir dir;
    EXPECT_FALSE(Files::Exists(dir.Path()));  // a folder is not a file
    EXPECT_FALSE(Files::Exists(dir.File("missing")));
    try {
        Files::ReadAllText(dir.File("missing"));
        // Reached only when the read did not throw; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), dir.File("missing"));
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Files::WriteAllText(dir.File("no/such/folder.sav"), "x"), IoError);
    EXPECT_THROW(Files::WriteAllText(dir.Path() + "/", "x"), IoError);
    EXPECT_THROW(Files::ReadAllText(dir.Path()), IoError);
    EXPECT_THROW(Files::LastWriteTime(dir.File("missing")), IoError);
}

TEST(Files, LastWriteTimeIsLocalTime) {
    TempDir dir;
    const std::string path = dir.File("savedata0.sav");
    Files::WriteAllText(path, "{}");
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 2 is March and must come back as Month 3.
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    // A negative value makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);  // that wall-clock time in the local zone
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const auto w = Files::LastWriteTime(path);
    EXPECT_EQ(w.Year, 2024);
    EXPECT_EQ(w.Month, 3);
    EXPECT_EQ(w.Day, 5);
    EXPECT_EQ(w.Hour, 14);
    EXPECT_EQ(w.Minute, 7);
    EXPECT_EQ(w.Second, 9);
    EXPECT_EQ(w.ToString(), "2024-03-05 14:07:09");
}

TEST(Files, DataFolderFollowsXdgUnlessOverridden) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    TempDir dir;
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(Files::DataFolder(), dir.Path() + "/fortune-shop");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/fortune-shop"));  // made when asked for
    Files::SetApplicationName("other-game");
    EXPECT_EQ(Files::DataFolder(), dir.Path() + "/other-game");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(Files::DataFolder(), dir.Path() + "/.local/share/other-game");
    // An explicit folder is used without the application name, and its trailing slash is dropped
    // from the result.
    Files::SetDataFolder(dir.Path() + "/custom/");
    EXPECT_EQ(Files::DataFolder(), dir.Path() + "/custom");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/custom"));
}

// A writer killed at any moment leaves the old text or the new one, whole: never a mix, never
// a truncated file.
TEST(Files, InterruptedWritesLeaveTheOldOrTheNewFileWhole) {
    TempDir dir;
    const std::string path = dir.File("savedata0.sav");
    // Both length and letter depend on i, so a mix of two versions matches neither. For example,
    // version(0) is 60000 times 'a', version(12) is 155028 times 'm', and version(13) is 60000
    // long again but made of 'n'.
    auto version = [](int i) { return std::string(60000 + 7919 * (i % 13), static_cast<char>('a' + i % 26)); };
    auto isWhole = [&](const std::string& text) {
        // Versions repeat after 26 steps, so these cover whatever a writer's unbounded counter
        // produced.
        for (int i = 0; i < 26; ++i)
            if (text == version(i)) return true;
        return false;
    };
    Files::WriteAllText(path, version(0));

    // The fixed seed repeats the same start versions and delays in each run; only process timing
    // varies.
    std::mt19937 rng(12345);
    std::set<std::string> seen;
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const int start = static_cast<int>(rng() % 26);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = start;; ++i) {
                try {
                    Files::WriteAllText(path, version(i));
                } catch (...) {
                    // _exit ends the child without running destructors, so it cannot remove the
                    // parent's temporary folder. A normal exit also makes the WIFSIGNALED check
                    // below fail.
                    _exit(3);
                }
            }
        }
        usleep(static_cast<useconds_t>(rng() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first means that no writer is still running when the file is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        const std::string text = Files::ReadAllText(path);
        ASSERT_TRUE(isWhole(text)) << "round " << round << ": " << text.size() << " bytes";
        // The first letter is enough to tell the 26 versions apart.
        seen.insert(text.substr(0, 1));
    }
    // The writers really ran: the file changed between rounds.
    EXPECT_GT(seen.size(), 3u);

    // Killed writers leave temporary files; the next write clears those of dead processes.
    Files::WriteAllText(path, version(1));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"savedata0.sav"});
    EXPECT_EQ(Files::ReadAllText(path), version(1));
}
