#pragma once

#include <cstdint>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Item.h"
#include "game/data/gen/Table.h"

namespace cfg {

// Bench materials by integer ID ("tbitem").
class TbItem final : public Table<Item, std::int32_t> {
public:
    explicit TbItem(const engine::JsonNode& root) : Table(root, "TbItem") {}
};

}  // namespace cfg
