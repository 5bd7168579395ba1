/*
 * Checks and tidies a resource path segment by segment, then joins it to a root folder. It works
 * on the text alone and does not ask the file system.
 */
#include "engine/assets/ResourcePath.h"

#include <cctype>
#include <vector>

#include "engine/assets/ResourcePathError.h"

namespace engine {

namespace {

[[noreturn]] void Refuse(std::string_view path, std::string_view root, const char* why) {
    std::string shown;
    // A NUL is spelled out because it would cut the message short for readers of what().
    for (char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw ResourcePathError("resource path '" + shown + "' refused: " + why + "; paths stay under " + std::string(root));
}

}  // namespace

std::string ResourcePath::Confine(std::string_view path, std::string_view root) {
    if (path.find('\0') != std::string_view::npos) Refuse(path, root, "it holds a NUL character");
    if (path.find('\\') != std::string_view::npos) Refuse(path, root, "it holds a backslash");
    if (!path.empty() && path.front() == '/') Refuse(path, root, "it is absolute");
    std::string out;
    std::size_t start = 0;
    // The <= lets a trailing slash yield one last empty segment, which is dropped: "A/./B/" splits
    // into "A", ".", "B" and "", and gives "A/B".
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        std::string_view seg = path.substr(start, end - start);
        // Refused even where it would stay inside the root, as in "A/../B".
        if (seg == "..") Refuse(path, root, "'..' leaves the root");
        // Also after "." segments: the confined path is confined again when it is loaded later.
        if (out.empty() && seg.size() >= 2 && std::isalpha(static_cast<unsigned char>(seg[0])) && seg[1] == ':') {
            Refuse(path, root, "it starts with a drive letter");
        }
        if (!seg.empty() && seg != ".") {
            if (!out.empty()) out += '/';
            out += seg;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

std::filesystem::path ResourcePath::Under(const std::filesystem::path& root, std::string_view path,
                                          std::string_view rootName) {
    std::string rel = Confine(path, rootName);
    // Joining an empty path would add a trailing separator to the root.
    return rel.empty() ? root : root / std::filesystem::path(rel);
}

}  // namespace engine
