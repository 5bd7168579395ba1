#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/gen/Record.h"

namespace cfg {

// A product of the magic book, made on the bench from two of its materials.
class Product final : public Record<Product> {
public:
    static constexpr std::string_view ClassName = "Product";
    static constexpr std::int32_t __ID__ = 1355179215;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit Product(const engine::JsonNode& node);
    static std::unique_ptr<Product> DeserializeProduct(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<Product>& f);

    std::int32_t ID = 0;
    std::string Name;
    std::string Icon;
    std::string IconBook;
    std::string Usage;
    std::string MaterialDescription;
    std::vector<std::int32_t> Materials;
};

}  // namespace cfg
