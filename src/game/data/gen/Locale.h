#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/gen/Record.h"

namespace cfg {

// A text key and its text in the file's language.
class Locale final : public Record<Locale> {
public:
    static constexpr std::string_view ClassName = "Locale";
    static constexpr std::int32_t __ID__ = -2013595014;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit Locale(const engine::JsonNode& node);
    static std::unique_ptr<Locale> DeserializeLocale(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<Locale>& f);

    std::string ID;
    std::string Translated;
};

}  // namespace cfg
