#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One file handed to an asset loader.
struct AssetSource {
    std::string resourcePath;     // under the root, without extension: "Imgs/BG/room"
    std::string name;             // last segment of resourcePath: "room"
    std::filesystem::path file;   // the file itself
    std::string bytes;            // its whole content
};

}  // namespace engine
