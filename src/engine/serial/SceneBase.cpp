/*
 * Turns a scene document that names a base into a plain one by loading the base and laying the
 * listed changes over it. Resolve calls itself on the base file first, so the innermost scene is
 * settled before the changes of each outer variant are applied in turn. Apply finds its target
 * with FindNode and edits the resolved copy in place; the input document is not modified. A
 * failure at any step is thrown as a SerialError, so a half-changed scene is not returned.
 */
#include "engine/serial/SceneBase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/json/JsonNode.h"
#include "engine/serial/SerialError.h"

namespace engine {

namespace {

// A chain of variants this long is a loop, or a mistake as bad as one.
constexpr int kMaxBaseDepth = 8;

// Objects and lists are named here because type_name would call them "object" and "array", which
// do not fit the "a " prefix or the wording of the messages.
std::string Kind(const SceneBase::Json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "a list";
    if (j.is_string()) return "a text";
    return "a " + std::string(j.type_name());
}

// The node of `path` ("Canvas/Block") among `nodes` and their "children".
SceneBase::Json& FindNode(SceneBase::Json& nodes, const std::string& path, const std::string& where) {
    // Points at the list searched in the current round and is null when the last node found has no
    // children.
    SceneBase::Json* list = &nodes;
    SceneBase::Json* found = nullptr;
    std::size_t start = 0;
    // Each round takes one name. For "Canvas/Block" the first finds the slash at 6 and looks for
    // "Canvas"; the second starts at 7, finds no slash and returns "Block" from Canvas's children.
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        if (list && list->is_array()) {
            for (auto& n : *list) {
                // Among siblings of the same name the first one wins.
                if (n.is_object() && n.contains("name") && n["name"] == name) {
                    found = &n;
                    break;
                }
            }
        }
        if (!found) {
            // Shows the path up to and including the name that was not found, not the whole path.
            throw SerialError(where + ": the base has no node '" + path.substr(0, slash) +
                              "' of its own (the inside of a nested template cannot be changed)");
        }
        if (slash == std::string::npos) return *found;
        start = slash + 1;
        // Without children the list becomes null, and the next round ends in the error above.
        list = found->contains("children") ? &(*found)["children"] : nullptr;
    }
}

}  // namespace

SceneBase::Json SceneBase::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SerialError("cannot open scene file " + file.string());
    std::ostringstream buf;
    buf << in.rdbuf();
    return Parse(buf.str(), file.string());
}

SceneBase::Json SceneBase::Parse(std::string_view text, const std::string& source) {
    try {
        return JsonNode::ParseTree(text, source);
    } catch (const std::runtime_error& e) {
        // Resolve adds its context to SerialError alone, so a parser error must be converted here
        // to get the name of the variant that led to it.
        throw SerialError(e.what());
    }
}

SceneBase::Json SceneBase::Resolve(const Json& document, const std::string& source) { return Resolve(document, source, 0); }

SceneBase::Json SceneBase::Resolve(const Json& document, const std::string& source, int depth) {
    // A document without a base is returned unchanged and unchecked, and this also ends the
    // recursion.
    if (!document.is_object() || !document.contains("base")) return document;
    for (auto& [key, _] : document.items()) {
        if (key != "base" && key != "changes") {
            throw SerialError(source + ": a scene file made from a base holds \"base\" and \"changes\", not '" + key + "'");
        }
    }
    const Json& base = document["base"];
    if (!base.is_string() || base.get_ref<const std::string&>().empty()) {
        throw SerialError(source + ": 'base' must be a scene file path");
    }
    // Tested before the base is opened, so a file that names itself stops here. Depth starts at 0,
    // so a chain of eight bases passes and a ninth is refused.
    if (depth >= kMaxBaseDepth) {
        throw SerialError(source + ": scene bases are nested deeper than " + std::to_string(kMaxBaseDepth) + " (a loop?)");
    }
    // Joined to the folder of the file that names the base; an absolute path replaces that folder.
    const std::filesystem::path basePath = std::filesystem::path(source).parent_path() / base.get<std::string>();
    Json resolved;
    try {
        // The base's own path becomes the source, so a further base is looked up relative to that
        // file and not to the outermost variant.
        resolved = Resolve(Read(basePath), basePath.string(), depth + 1);
    } catch (const SerialError& e) {
        // Each level puts its file in front, so the message leads from the outermost variant to
        // the file that failed.
        throw SerialError(source + ": base " + base.get<std::string>() + ": " + e.what());
    }
    if (!resolved.is_object() || !resolved.contains("nodes") || !resolved["nodes"].is_array()) {
        throw SerialError(source + ": base " + basePath.string() + " holds no list of nodes");
    }
    if (auto it = document.find("changes"); it != document.end()) {
        if (!it->is_array()) throw SerialError(source + ": 'changes' must be a list, found " + Kind(*it));
        // Changes run in list order on the same document, so a later one can set fields of a
        // component that an earlier one added. Messages count them from 1.
        for (std::size_t i = 0; i < it->size(); ++i) {
            Apply(resolved["nodes"], (*it)[i], source + ": change " + std::to_string(i + 1));
        }
    }
    return resolved;
}

void SceneBase::Apply(Json& nodes, const Json& change, const std::string& where) {
    if (!change.is_object()) throw SerialError(where + ": a change must be an object, found " + Kind(change));
    // A misspelled member is refused, as it would otherwise be ignored without notice.
    for (auto& [key, _] : change.items()) {
        if (key != "node" && key != "component" && key != "fields" && key != "add") {
            throw SerialError(where + ": unknown change member '" + key + "'");
        }
    }
    auto path = change.find("node");
    if (path == change.end() || !path->is_string() || path->get_ref<const std::string&>().empty()) {
        throw SerialError(where + ": a change needs the 'node' path it changes");
    }
    const std::string& nodePath = path->get_ref<const std::string&>();
    const std::string at = where + " (" + nodePath + ")";
    const bool fields = change.contains("component") || change.contains("fields");
    const bool add = change.contains("add");
    // Equal flags mean that both forms or neither was given. "component" alone counts as the
    // fields form and fails further down for lack of "fields".
    if (fields == add) throw SerialError(at + ": a change either sets a component's 'fields' or 'add's components");
    Json& node = FindNode(nodes, nodePath, at);
    if (add) {
        const Json& list = change["add"];
        if (!list.is_array()) throw SerialError(at + ": 'add' must be a list of components, found " + Kind(list));
        // Indexing creates a missing member as null, which the next line turns into an empty list.
        Json& components = node["components"];
        if (components.is_null()) components = Json::array();
        if (!components.is_array()) throw SerialError(at + ": the base node's 'components' is not a list");
        // Added at the end, so a component of the same type that the base already has stays the
        // first, and a later "fields" change still reaches that one.
        for (const auto& c : list) components.push_back(c);
        return;
    }
    auto type = change.find("component");
    if (type == change.end() || !type->is_string()) throw SerialError(at + ": 'fields' needs the 'component' type they belong to");
    auto values = change.find("fields");
    if (values == change.end() || !values->is_object()) throw SerialError(at + ": 'fields' must be an object of fields");
    Json* target = nullptr;
    if (auto components = node.find("components"); components != node.end() && components->is_array()) {
        // Takes the first component whose type matches; others of the same type cannot be reached
        // by a change.
        auto it = std::find_if(components->begin(), components->end(),
                               [&](const Json& c) { return c.is_object() && c.contains("type") && c["type"] == *type; });
        if (it != components->end()) target = &*it;
    }
    if (!target) throw SerialError(at + ": the base node has no component " + type->get<std::string>());
    // A component stored without fields gets an empty object to receive the values.
    Json& own = (*target)["fields"];
    if (own.is_null()) own = Json::object();
    if (!own.is_object()) throw SerialError(at + ": the base component's 'fields' is not an object");
    // Replaces whole members without merging inside them: {"A": 1, "B": 2} changed by {"B": 5,
    // "C": 6} gives {"A": 1, "B": 5, "C": 6}. A null is stored as a value and does not remove the
    // member.
    for (auto& [key, value] : values->items()) own[key] = value;
}

}  // namespace engine
