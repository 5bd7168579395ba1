#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

// Scene and template files.
//
// A scene file is {"nodes": [node, ...]}, a template file {"node": node}. A node is
//   {"name": "Canvas", "id": 3, "active": false,
//    "anchorMin": [x, y], "anchorMax": [x, y], "anchoredPosition": [x, y], "sizeDelta": [w, h],
//    "pivot": [x, y], "z": 0, "rotation": [x, y, z, w] (or "euler": [x, y, z] in degrees),
//    "scale": [x, y, z],
//    "components": [{"type": "Image", "id": 4, "enabled": true, "fields": {...}}],
//    "children": [node, ...]}
// where every member but "name" may be left out (a new node's value), or a nested template
//   {"template": "Bubbles/Left", ...}
// whose other members override the template root's name, flag and transform and add
// components and children. References in fields are an id of a node or component of the same
// file, a path from the file's top level ("Canvas/WinMain"; a component reference takes the
// first component of its type there) or null; assets are named by resource path, a sub-asset
// by "path#name". Errors are SerialError naming the file and the node path. A scene file may
// also be a variant of another one, {"base": ..., "changes": [...]} (see SceneBase).
class SceneFile {
public:
    using Json = nlohmann::ordered_json;

    SceneFile() = delete;

    // Builds the nodes of a scene file as roots of `scene` and returns them. The components
    // get their lifecycle once the whole file is built and every OnAfterLoad has run. A
    // variant's base is looked up from the folder of `file` (of `source` for text or JSON).
    static std::vector<Ref<Node>> Load(Scene& scene, const std::filesystem::path& file);
    static std::vector<Ref<Node>> LoadText(Scene& scene, std::string_view text, const std::string& source);
    static std::vector<Ref<Node>> LoadJson(Scene& scene, const Json& document, const std::string& source);

    // The scene-file document of these trees (OnBeforeStore runs first on what has it).
    static Json Store(const std::vector<Node*>& roots, const std::string& source = "scene");
    // Every root of the scene, as the text of a scene file.
    static std::string StoreText(Scene& scene);
    // A node and its subtree as the text of a template file.
    static std::string StoreTemplateText(Node& root);

    // A copy of a template, or of a live node and its subtree, as the last child of parent
    // (a root of the current scene when null), made through the same store-and-load path:
    // references inside the copy point into the copy, references to anything else stay as
    // they are, the local transform is kept and the copy is named after the original with
    // "(Clone)". Its components get the lifecycle of new objects before this returns.
    static Ref<Node> Instantiate(const ObjectTemplate& original, Node* parent = nullptr);
    static Ref<Node> Instantiate(Node& original, Node* parent = nullptr);
    // Copies the component's node and gives the copy's counterpart of the component.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static Ref<T> Instantiate(T& component, Node* parent = nullptr) {
        Node& node = component.GetNode();
        std::size_t index = 0;
        const auto& list = node.Components();
        while (index < list.size() && list[index].Get() != &component) ++index;
        Ref<Node> copy = Instantiate(node, parent);
        return RefCast<T>(copy->Components().at(index));
    }
};

}  // namespace engine
