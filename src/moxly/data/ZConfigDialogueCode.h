#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moxly {

// One parsed dialogue command. A default record (position 0, no name, no parameters) with
// IsWait set is what the game uses to release a wait.
class ZConfigDialogueCode {
public:
    std::int32_t Index = 0;
    std::string Name;
    bool IsWait = false;
    std::vector<std::string> Params;

    // Entries separated by line feeds or "|", fields by ","; field 0 the position with an
    // optional leading wait mark "W"/"w", field 1 the name, the rest the parameters. Fields are
    // never trimmed. A blank text gives no commands. A position that is not an integer throws
    // std::invalid_argument (std::out_of_range when it overflows); an entry without a name
    // throws std::out_of_range. One bad entry fails the whole text.
    static std::vector<ZConfigDialogueCode> ReadCodes(const std::optional<std::string>& codeStr);
};

}  // namespace moxly
