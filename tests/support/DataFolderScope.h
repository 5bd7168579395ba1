#pragma once

#include <string>

#include "engine/storage/Files.h"
#include "support/TempDir.h"

namespace testing_support {

// Points the per-user data folder at a fresh temporary folder for its lifetime, then back.
class DataFolderScope {
public:
    DataFolderScope() { engine::Files::SetDataFolder(dir_.Path()); }
    ~DataFolderScope() { engine::Files::SetDataFolder(""); }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

    const std::string& Path() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TempDir dir_;
};

}  // namespace testing_support
