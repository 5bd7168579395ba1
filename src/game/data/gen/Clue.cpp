/*
 * Reads one clue row; the keys are checked in Describe's order, and the first bad one raises
 * SerializationError.
 */
#include "game/data/gen/Clue.h"

namespace cfg {

Clue::Clue(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<Clue> Clue::DeserializeClue(const engine::JsonNode& node) {
    return std::make_unique<Clue>(node);
}

void Clue::Describe(engine::RecordFields<Clue>& f) {
    f.Field("ID", &Clue::ID)
        .Field("Character", &Clue::Character)
        .Field("Description", &Clue::Description);
}

}  // namespace cfg
