/*
 * Reads one key and its text, for both the tblocale table in Tables and ZMgrData's separate
 * ConfigLocale.
 */
#include "game/data/gen/Locale.h"

namespace cfg {

Locale::Locale(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<Locale> Locale::DeserializeLocale(const engine::JsonNode& node) {
    return std::make_unique<Locale>(node);
}

void Locale::Describe(engine::RecordFields<Locale>& f) {
    f.Field("ID", &Locale::ID)
        .Field("Translated", &Locale::Translated);
}

}  // namespace cfg
