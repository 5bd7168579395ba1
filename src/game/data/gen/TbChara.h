/*
 * Binds the generic Table to Chara rows with string keys; the name passed up prefixes its error
 * messages.
 */
#pragma once

#include <string>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Chara.h"
#include "game/data/gen/Table.h"

namespace cfg {

// Characters by ID ("tbchara").
class TbChara final : public Table<Chara, std::string> {
public:
    explicit TbChara(const engine::JsonNode& root) : Table(root, "TbChara") {}
};

}  // namespace cfg
