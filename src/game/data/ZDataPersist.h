#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OrderedSet.h"
#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"

namespace game {

// The save record of the one save slot.
class ZDataPersist {
public:
    static constexpr std::int32_t HPMax = 6;

    // Format version; "1.0" on every save and every fresh record. Written after all the rest.
    std::optional<std::string> Version;
    // Visitor ids in visit order, one per visit.
    std::vector<std::string> CharaList;
    // Collected clue ids, in the order of collecting (the records page shows them so).
    engine::OrderedSet<std::string> ClueSet;
    // Collected clues not yet viewed.
    engine::OrderedSet<std::string> ClueSetNew;
    // Block path of the last automatic save point.
    std::optional<std::string> BlockPath;
    std::int32_t HP = HPMax;
    // Story flags set by scripts.
    engine::OrderedSet<std::string> Flags;

    // A fresh record with the members present replacing their defaults. An HP outside 0 to 6
    // is brought into it with a warning naming `source`. Throws engine::RecordFormatError for
    // anything but an object (a file holding null holds no record) and for a member of the
    // wrong kind.
    static ZDataPersist FromJson(const engine::JsonNode& node, std::string_view source);
    // The save file's text: compact, the fields in order, then Version.
    std::string ToJson() const;

    static void Describe(engine::RecordFields<ZDataPersist>& f);

    bool operator==(const ZDataPersist&) const = default;
};

}  // namespace game
