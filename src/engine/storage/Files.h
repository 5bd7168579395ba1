#pragma once

#include <string>
#include <string_view>

#include "engine/storage/LocalDateTime.h"

namespace engine {

// The per-user data folder and whole-file text I/O. Failures throw IoError.
class Files {
public:
    // $XDG_DATA_HOME/<application> or ~/.local/share/<application>, unless overridden (the
    // program's --data-dir). Created when first asked for. No trailing slash.
    static std::string DataFolder();
    // An empty path goes back to the default.
    static void SetDataFolder(std::string path);
    // The folder's name under the XDG data home ("fortune-shop" unless set).
    static void SetApplicationName(std::string name);

    // The whole file as UTF-8 text; a leading byte-order mark is dropped.
    static std::string ReadAllText(const std::string& path);
    // Replaces the file with the text (no byte-order mark). The write is atomic: a temporary
    // file in the same folder is written, flushed to disk, renamed over the target and the
    // folder synced, so the file always holds the old text or the new one, whole.
    static void WriteAllText(const std::string& path, std::string_view text);
    // A regular file (not a folder) exists at the path.
    static bool Exists(const std::string& path);
    // Last modification, in local time.
    static LocalDateTime LastWriteTime(const std::string& path);
};

}  // namespace engine
