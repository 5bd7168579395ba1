#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Asset;
class Object;

// How a storing FieldVisitor writes references to nodes, components and assets.
class StoreContext {
public:
    using Json = nlohmann::ordered_json;
    using Accept = std::function<bool(const Asset&)>;

    virtual ~StoreContext() = default;
    // `target` is a node or a component; null (or destroyed) writes null.
    virtual Json StoreReference(const Object* target, const std::string& where) = 0;
    virtual Json StoreAsset(const Asset* asset, const Accept& sameType, const std::string& where) = 0;
};

}  // namespace engine
