/*
 * Reads one product row, including Materials as a list of integers. They stay plain numbers after
 * loading, because Record's ResolveRef does nothing and leaves no pointers to other tables.
 */
#include "game/data/gen/Product.h"

namespace cfg {

Product::Product(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<Product> Product::DeserializeProduct(const engine::JsonNode& node) {
    return std::make_unique<Product>(node);
}

void Product::Describe(engine::RecordFields<Product>& f) {
    f.Field("ID", &Product::ID)
        .Field("Name", &Product::Name)
        .Field("Icon", &Product::Icon)
        .Field("IconBook", &Product::IconBook)
        .Field("Usage", &Product::Usage)
        .Field("MaterialDescription", &Product::MaterialDescription)
        .Field("Materials", &Product::Materials);
}

}  // namespace cfg
