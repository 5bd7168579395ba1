#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Resource paths are relative, "/"-separated and stay under their root: scripts, save files and
// scene data name resources, and they are outside input.
class ResourcePath {
public:
    ResourcePath() = delete;

    // The path with "." and empty segments dropped (so "A//B/" is "A/B" and "" the root).
    // Throws ResourcePathError for "..", an absolute path, a backslash, a drive letter (also
    // behind "." segments, as in "./C:/x") or a NUL character; `root` names the root in the
    // message. A confined path confines to itself.
    static std::string Confine(std::string_view path, std::string_view root = "the resource root");

    // root / confined path.
    static std::filesystem::path Under(const std::filesystem::path& root, std::string_view path,
                                       std::string_view rootName = "the resource root");
};

}  // namespace engine
