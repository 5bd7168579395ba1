/*
 * Maps the save record to and from JSON, with the range correction applied to the JSON object
 * before the typed read.
 */
#include "game/data/ZDataPersist.h"

#include "engine/json/RecordWriter.h"
#include "game/data/ZDataRange.h"

namespace game {

void ZDataPersist::Describe(engine::RecordFields<ZDataPersist>& f) {
    f.Field("CharaList", &ZDataPersist::CharaList)
        .Field("ClueSet", &ZDataPersist::ClueSet)
        .Field("ClueSetNew", &ZDataPersist::ClueSetNew)
        .Field("BlockPath", &ZDataPersist::BlockPath)
        .Field("HP", &ZDataPersist::HP)
        .Field("Flags", &ZDataPersist::Flags)
        .Field("Version", &ZDataPersist::Version);
}

ZDataPersist ZDataPersist::FromJson(const engine::JsonNode& node, std::string_view source) {
    engine::Json object = ZDataRange::ObjectOf(node, source);
    // No fallback is given, so the nearest bound is used: 99 becomes 6 and -2 becomes 0. A missing
    // HP is left alone and keeps the default of 6.
    ZDataRange::Bring(object, "HP", 0, HPMax, true, {}, source);
    return ZDataRange::Read<ZDataPersist>(std::move(object), source);
}

std::string ZDataPersist::ToJson() const { return engine::RecordWriter::Write(*this); }

}  // namespace game
