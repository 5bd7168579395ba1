#pragma once

#include <string>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Clue.h"
#include "game/data/gen/Table.h"

namespace cfg {

// Clues by ID ("tbclue").
class TbClue final : public Table<Clue, std::string> {
public:
    explicit TbClue(const engine::JsonNode& root) : Table(root, "TbClue") {}
};

}  // namespace cfg
