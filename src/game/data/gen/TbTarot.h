#pragma once

#include <string>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Tarot.h"
#include "game/data/gen/Table.h"

namespace cfg {

// Tarot cards by ID ("tbtarot").
class TbTarot final : public Table<Tarot, std::string> {
public:
    explicit TbTarot(const engine::JsonNode& root) : Table(root, "TbTarot") {}
};

}  // namespace cfg
