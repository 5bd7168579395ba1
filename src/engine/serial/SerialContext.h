#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Asset;
class Object;

// What a FieldVisitor asks of the file being read or written: how references to nodes,
// components and assets are written and resolved.
class SerialContext {
public:
    using Json = nlohmann::ordered_json;
    using Accept = std::function<bool(const Asset&)>;

    virtual ~SerialContext() = default;

    // Storing. `target` is a node or a component; null (or destroyed) writes null.
    virtual Json StoreReference(const Object* target, const std::string& where) = 0;
    virtual Json StoreAsset(const Asset* asset, const Accept& sameType, const std::string& where) = 0;

    // Loading. Gives the node or component a stored reference names (nullptr for null) and
    // throws SerialError when it names nothing.
    virtual Object* LoadReference(const Json& value, const std::string& where) = 0;
    virtual Ref<Asset> LoadAsset(const Json& value, const Accept& accept, const std::string& kind,
                                 const std::string& where) = 0;
};

}  // namespace engine
