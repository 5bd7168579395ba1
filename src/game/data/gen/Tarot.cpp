/*
 * Reads one tarot row; its five members are strings, and ClueID stays as text that a caller has to
 * look up in TbClue itself.
 */
#include "game/data/gen/Tarot.h"

namespace cfg {

Tarot::Tarot(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<Tarot> Tarot::DeserializeTarot(const engine::JsonNode& node) {
    return std::make_unique<Tarot>(node);
}

void Tarot::Describe(engine::RecordFields<Tarot>& f) {
    f.Field("ID", &Tarot::ID)
        .Field("Time", &Tarot::Time)
        .Field("Question", &Tarot::Question)
        .Field("Answer", &Tarot::Answer)
        .Field("ClueID", &Tarot::ClueID);
}

}  // namespace cfg
