#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/AsyncLoad.h"
#include "engine/core/Ref.h"

namespace engine {

// The folder of data shipped with the game as plain files, set by the program (the game's
// assets/StreamingAssets).
class StreamingAssets {
public:
    StreamingAssets() = delete;

    // Empty until set; a relative folder is made absolute against the current folder.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // Reads a whole text file under the root on a later frame of the current scene: completes
    // with the text, or fails with an error text when the file cannot be read. A path that
    // leaves the root throws ResourcePathError at once, and so does a call with no folder set
    // (std::logic_error).
    static Ref<AsyncLoad<std::string>> ReadTextAsync(std::string_view uri);
};

}  // namespace engine
