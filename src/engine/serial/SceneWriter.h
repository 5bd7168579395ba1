#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/serial/StoreContext.h"

namespace engine {

// Writes node trees in the scene-file form. References to nodes and components inside the
// written trees become ids (only referenced objects carry one). In Memory mode (cloning),
// references to anything else, and assets made in code, are kept in an external table for
// the SceneReader that builds the copy; in File mode they are written as null with a warning.
class SceneWriter : public StoreContext {
public:
    enum class Mode { File, Memory };

    SceneWriter(Mode mode, std::string source);

    // A list of node objects, one per root. Runs OnBeforeStore of stored objects.
    Json Write(const std::vector<Node*>& roots);
    // Memory mode: what {"external": n} values name.
    std::vector<Ref<Object>> TakeExternals() { return std::move(externals_); }

    Json StoreReference(const Object* target, const std::string& where) override;
    Json StoreAsset(const Asset* asset, const Accept& sameType, const std::string& where) override;

private:
    void AssignIds(Node& node);
    Json WriteNode(Node& node);
    void DropUnreferencedIds(Json& node);
    Json External(const Object* target);

    Mode mode_;
    std::string source_;
    std::unordered_map<const Object*, std::int64_t> ids_;
    std::set<std::int64_t> referenced_;
    std::vector<Ref<Object>> externals_;
    std::unordered_map<const Object*, std::size_t> externalIndex_;
    std::int64_t nextId_ = 1;
};

}  // namespace engine
