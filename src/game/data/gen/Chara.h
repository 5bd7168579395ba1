#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/gen/Record.h"

namespace cfg {

// A character of the story: the visitor id, display name, head icon and portrait animation key.
class Chara final : public Record<Chara> {
public:
    static constexpr std::string_view ClassName = "Chara";
    static constexpr std::int32_t __ID__ = 65071019;

    // Throws SerializationError when a key is missing or of the wrong kind.
    explicit Chara(const engine::JsonNode& node);
    static std::unique_ptr<Chara> DeserializeChara(const engine::JsonNode& node);
    static void Describe(engine::RecordFields<Chara>& f);

    std::string ID;
    std::string Name;
    std::string Icon;
    std::string Spine;
    std::string Comment;
};

}  // namespace cfg
