#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/gen/Record.h"

namespace cfg {

// A tarot card of one visit: its id starts with the character id and the visit number.
class Tarot final : public Record<Tarot> {
public:
    static constexpr std::string_view ClassName = "Tarot";
    static constexpr std::int32_t __ID__ = 80578602;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit Tarot(const engine::JsonNode& node);
    static std::unique_ptr<Tarot> DeserializeTarot(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<Tarot>& f);

    std::string ID;
    std::string Time;
    std::string Question;
    std::string Answer;
    std::string ClueID;
};

}  // namespace cfg
