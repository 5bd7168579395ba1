/*
 * Reads one material row; ID is an integer, so TbItem is looked up by number, not by text.
 */
#include "game/data/gen/Item.h"

namespace cfg {

Item::Item(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<Item> Item::DeserializeItem(const engine::JsonNode& node) {
    return std::make_unique<Item>(node);
}

void Item::Describe(engine::RecordFields<Item>& f) {
    f.Field("ID", &Item::ID)
        .Field("Name", &Item::Name)
        .Field("Icon", &Item::Icon);
}

}  // namespace cfg
