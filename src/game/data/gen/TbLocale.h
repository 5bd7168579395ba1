#pragma once

#include <string>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Locale.h"
#include "game/data/gen/Table.h"

namespace cfg {

// Language strings by key ("tblocale" and the language files "tblocale" + en, chs, cht, ja).
class TbLocale final : public Table<Locale, std::string> {
public:
    explicit TbLocale(const engine::JsonNode& root) : Table(root, "TbLocale") {}
};

}  // namespace cfg
