#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Scene files made from another one: a variant of a scene (another first window, a debug
// start) names its base and lists what differs, so the base stays the only copy:
//   {"base": "Main.scene.json",
//    "changes": [{"node": "Managers", "component": "ZMgrGame", "fields": {"WinFirst": "Canvas/Map"}},
//                {"node": "Managers", "add": [{"type": "ZDebugStart", "fields": {...}}]}]}
// "base" is a scene file path relative to the variant's folder (itself a variant or not). A
// change names a node by its path of names through the base file's own nodes (the inside of a
// nested template is another file's) and either replaces fields of the first component of a
// type there, member by member, or adds components to it. Errors are SerialError naming the
// variant, and the change.
class SceneBase {
public:
    using Json = nlohmann::ordered_json;

    SceneBase() = delete;

    // The plain scene document {"nodes": [...]} of `document`, read from `source` (a file
    // path; its folder is where "base" is looked up): `document` itself when it names no base.
    static Json Resolve(const Json& document, const std::string& source);

    // The text of a scene file, parsed; a failure is a SerialError.
    static Json Read(const std::filesystem::path& file);
    static Json Parse(std::string_view text, const std::string& source);

private:
    static Json Resolve(const Json& document, const std::string& source, int depth);
    static void Apply(Json& nodes, const Json& change, const std::string& where);
};

}  // namespace engine
