#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/serial/LoadContext.h"

namespace engine {

// Builds node trees from their scene-file form, in three steps inside a Scene::Batch: the
// nodes and components (nested templates expanded), then every component's fields with their
// references, then OnAfterLoad of the components that have it. When the batch closes the new
// components get their lifecycle like any new object. A failure leaves nothing active behind:
// the half-built trees are deactivated and destroyed, and the error is rethrown.
class SceneReader : public LoadContext {
public:
    SceneReader(Scene& scene, std::string source, std::vector<Ref<Object>> externals = {});

    // `nodes` is a list of node objects; they become children of parent (roots when null).
    std::vector<Ref<Node>> Read(const Json& nodes, Node* parent);

    Object* LoadReference(const Json& value, const std::string& where) override;
    Ref<Asset> LoadAsset(const Json& value, const Accept& accept, const std::string& kind,
                         const std::string& where) override;

private:
    // The ids and top nodes of one file (a nested template is a file of its own).
    struct FileScope {
        std::string source;
        std::unordered_map<std::int64_t, Object*> ids;
        std::vector<std::pair<std::string, Node*>> tops;  // name as written, node
    };
    struct PendingFields {
        Ref<Component> component;
        const Json* fields;
        std::string where;
        FileScope* scope;
    };

    Ref<Node> BuildNode(const Json& j, Node* parent, FileScope& scope, const std::string& parentPath, int depth);
    void ApplyNodeMembers(Node& node, const Json& j, const std::string& where);
    void AddComponents(Node& node, const Json& list, FileScope& scope, const std::string& where);
    void NoteId(FileScope& scope, const Json& j, Object* obj, const std::string& where);
    FileScope& NewScope(std::string source);

    Scene& scene_;
    std::string source_;
    std::vector<Ref<Object>> externals_;
    std::vector<std::unique_ptr<FileScope>> scopes_;
    std::vector<PendingFields> pending_;
    std::vector<Ref<Component>> built_;
    std::vector<std::string> templateStack_;
    FileScope* current_ = nullptr;
};

}  // namespace engine
