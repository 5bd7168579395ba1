#pragma once

#include <cstdint>

#include "engine/json/JsonNode.h"
#include "game/data/gen/SysSetting.h"
#include "game/data/gen/Table.h"

namespace cfg {

// System limits by integer ID ("tbsyssetting").
class TbSysSetting final : public Table<SysSetting, std::int32_t> {
public:
    explicit TbSysSetting(const engine::JsonNode& root) : Table(root, "TbSysSetting") {}
};

}  // namespace cfg
