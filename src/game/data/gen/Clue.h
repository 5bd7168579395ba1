#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/gen/Record.h"

namespace cfg {

// A clue, listed on the records page of the character it belongs to.
class Clue final : public Record<Clue> {
public:
    static constexpr std::string_view ClassName = "Clue";
    static constexpr std::int32_t __ID__ = 2103513;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit Clue(const engine::JsonNode& node);
    static std::unique_ptr<Clue> DeserializeClue(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<Clue>& f);

    std::string ID;
    std::string Character;
    std::string Description;
};

}  // namespace cfg
