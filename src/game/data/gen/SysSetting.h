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

// System limits. Nothing reads them, but the file must be well-formed.
class SysSetting final : public Record<SysSetting> {
public:
    static constexpr std::string_view ClassName = "SysSetting";
    static constexpr std::int32_t __ID__ = -874056989;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit SysSetting(const engine::JsonNode& node);
    static std::unique_ptr<SysSetting> DeserializeSysSetting(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<SysSetting>& f);

    std::int32_t ID = 0;
    std::int32_t MoodMax = 0;
    std::int32_t CleanessMax = 0;
    std::int32_t SatietyMax = 0;
    std::int32_t GuestMax = 0;
    std::int32_t StagePrice = 0;
    std::vector<std::vector<std::int32_t>> ObstaclePrice;
};

}  // namespace cfg
