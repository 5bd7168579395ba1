/*
 * Lists the JSON keys of a character row against their members; the constructor passes the row to
 * Record's Load, which fills them through Describe.
 */
#include "game/data/gen/Chara.h"

namespace cfg {

Chara::Chara(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<Chara> Chara::DeserializeChara(const engine::JsonNode& node) {
    return std::make_unique<Chara>(node);
}

void Chara::Describe(engine::RecordFields<Chara>& f) {
    f.Field("ID", &Chara::ID)
        .Field("Name", &Chara::Name)
        .Field("Icon", &Chara::Icon)
        .Field("Spine", &Chara::Spine)
        .Field("Comment", &Chara::Comment);
}

}  // namespace cfg
