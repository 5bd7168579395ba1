#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
template <class T>
class RecordFields;
}

namespace moxly {

// One dialogue line as stored in a dialogue file. Texts may be absent (a JSON null) as well
// as empty; the line's place in its block is its array position, not `Index`.
class ZConfigDialogue {
public:
    std::int32_t BlockID = 0;
    std::int32_t Index = 0;
    std::optional<std::string> Name;
    std::optional<std::string> FrameType;
    std::optional<std::string> Icon;
    // Rich text; exactly "null" clears the text box; blank makes a command-only line.
    std::optional<std::string> Content;
    std::optional<std::string> Voice;
    std::optional<std::string> Codes;
    // Jump label within the block; 0 is none.
    std::int32_t InnerID = 0;

    // The properties in declaration order, as the record readers walk them.
    static void Describe(engine::RecordFields<ZConfigDialogue>& f);
};

}  // namespace moxly
