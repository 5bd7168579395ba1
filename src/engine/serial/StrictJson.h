#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses the engine's own data files (scenes, templates, atlases, skeleton data): member order
// kept, a member name repeated in one object refused. Every error is a std::runtime_error whose
// message names the source and, for a syntax error, the line and column, for a repeated name,
// the JSON path of the object.
class StrictJson {
public:
    StrictJson() = delete;
    static nlohmann::ordered_json Parse(std::string_view text, const std::string& source);
};

}  // namespace engine
