/*
 * Reads and writes whole files through POSIX calls and works out the per-user data folder. A write
 * first clears temporaries left by dead processes, then fills a temporary file beside the target,
 * and touches the target only through rename. Failed reads and writes become IoError with the
 * system's text, while failures in clean-up, in creating the data folder and in the final folder
 * sync are passed over.
 */
#include "engine/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/storage/IoError.h"

namespace engine {

namespace {

// A function-local static is built at the first call, so it is ready whatever order static
// initialisers run in.
std::string& DataFolderOverride() {
    static std::string path;
    return path;
}

std::string& ApplicationName() {
    static std::string name = "fortune-shop";
    return name;
}

// Takes the error number as an argument because close and unlink may overwrite errno before the
// caller gets here.
[[noreturn]] void Fail(const std::string& path, const char* what, int err) {
    throw IoError(path, std::string(what) + ": " + std::strerror(err));
}

struct SplitPath {
    std::string folder;  // "." when the path has none
    std::string name;
};

// Cuts at the last slash: "a/b.txt" gives "a" and "b.txt", "/b.txt" gives "/" and "b.txt". A
// trailing slash leaves the name empty, which WriteAllText refuses.
SplitPath Split(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// ".<name>.<pid>.tmp": one per writing process, so that two processes never share one.
std::string TempPrefix(const std::string& name) { return "." + name + "."; }

// A writer that was killed leaves its temporary file behind; the next writer removes those whose
// process is gone.
void RemoveStaleTemps(const SplitPath& target) {
    DIR* dir = opendir(target.folder.c_str());
    if (!dir) return;
    const std::string prefix = TempPrefix(target.name);
    while (dirent* entry = readdir(dir)) {
        std::string_view n = entry->d_name;
        // For target "a.json" and process 123 the name is ".a.json.123.tmp". The length test
        // requires at least one character between prefix and suffix, which also keeps the substr
        // calls in range.
        if (n.size() <= prefix.size() + 4 || n.substr(0, prefix.size()) != prefix || n.substr(n.size() - 4) != ".tmp")
            continue;
        std::string_view pidText = n.substr(prefix.size(), n.size() - prefix.size() - 4);
        long pid = 0;
        auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        // The whole middle part must be a positive number: kill treats zero and negative ids as
        // groups of processes.
        if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) continue;
        if (pid == static_cast<long>(getpid())) continue;
        // Signal 0 only tests whether the process exists. Just ESRCH proves it gone; EPERM means
        // it runs under another user, so its file stays.
        if (kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// write may accept fewer bytes than asked, so the loop moves on by what was taken and retries when
// a signal interrupts it.
void WriteFully(int fd, std::string_view text, const std::string& path) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "write failed", errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string Files::DataFolder() {
    std::string folder = DataFolderOverride();
    if (folder.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // Only an absolute path counts; a relative or empty one falls back to HOME.
        if (xdg && *xdg == '/') {
            folder = std::string(xdg) + "/" + ApplicationName();
        } else {
            const char* home = std::getenv("HOME");
            folder = std::string(home && *home ? home : ".") + "/.local/share/" + ApplicationName();
        }
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a folder that cannot be made fails at the write
    return folder;
}

void Files::SetDataFolder(std::string path) { DataFolderOverride() = std::move(path); }

void Files::SetApplicationName(std::string name) { ApplicationName() = std::move(name); }

std::string Files::ReadAllText(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path, "cannot open", errno);
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            close(fd);
            Fail(path, "read failed", err);
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

void Files::WriteAllText(const std::string& path, std::string_view text) {
    const SplitPath target = Split(path);
    if (target.name.empty()) throw IoError(path, "not a file name");
    RemoveStaleTemps(target);
    const std::string temp = target.folder + "/" + TempPrefix(target.name) + std::to_string(getpid()) + ".tmp";
    // O_TRUNC empties a leftover that carries this process's own id, which RemoveStaleTemps skips.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path, "cannot create a temporary file", errno);
    try {
        WriteFully(fd, text, path);
        // Flushed before the rename, so that the target's name cannot come to stand for contents
        // that are not yet on disk.
        if (fsync(fd) != 0) Fail(path, "cannot flush to disk", errno);
    } catch (...) {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    // close can still report a delayed write error, so the target is replaced only after it
    // succeeds.
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        Fail(path, "write failed", err);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        Fail(path, "cannot replace the file", err);
    }
    // The rename itself lasts only once the folder is on disk.
    const int dirFd = open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
}

bool Files::Exists(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts. When stat fails for
    // whatever reason, the answer is false.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

LocalDateTime Files::LastWriteTime(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) Fail(path, "cannot read the last-write time", errno);
    return LocalDateTime::FromTime(st.st_mtim.tv_sec);
}

}  // namespace engine
