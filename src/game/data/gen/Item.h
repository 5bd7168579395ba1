#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/gen/Record.h"

namespace cfg {

// A material of the making bench.
class Item final : public Record<Item> {
public:
    static constexpr std::string_view ClassName = "Item";
    static constexpr std::int32_t __ID__ = 2289459;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit Item(const engine::JsonNode& node);
    static std::unique_ptr<Item> DeserializeItem(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<Item>& f);

    std::int32_t ID = 0;
    std::string Name;
    std::string Icon;
};

}  // namespace cfg
