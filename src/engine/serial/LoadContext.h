#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Asset;
class Object;

// How a loading FieldVisitor resolves stored references to nodes, components and assets.
class LoadContext {
public:
    using Json = nlohmann::ordered_json;
    using Accept = std::function<bool(const Asset&)>;

    virtual ~LoadContext() = default;
    // The node or component a stored reference names (nullptr for null); throws SerialError
    // when it names nothing.
    virtual Object* LoadReference(const Json& value, const std::string& where) = 0;
    virtual Ref<Asset> LoadAsset(const Json& value, const Accept& accept, const std::string& kind,
                                 const std::string& where) = 0;
};

}  // namespace engine
