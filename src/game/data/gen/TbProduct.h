#pragma once

#include <cstdint>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Product.h"
#include "game/data/gen/Table.h"

namespace cfg {

// Products by integer ID ("tbproduct").
class TbProduct final : public Table<Product, std::int32_t> {
public:
    explicit TbProduct(const engine::JsonNode& root) : Table(root, "TbProduct") {}
};

}  // namespace cfg
