/*
 * Keeps the values in a map and turns them into a list of records only while a visitor stores or
 * loads them.
 */
#include "engine/media/MaterialFloats.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

float MaterialFloats::Get(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
}

void MaterialFloats::Stored::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
}

void MaterialFloats::Field(FieldVisitor& v, std::string_view name) {
    stored_.clear();
    if (v.IsStoring()) {
        for (auto& [n, value] : values_) stored_.push_back({n, value});
    }
    v.Field(name, stored_);
    // An empty list leaves the current values alone; otherwise the list replaces them all, and the
    // last record of a repeated name wins.
    if (v.IsLoading() && !stored_.empty()) {
        values_.clear();
        for (auto& s : stored_) values_[s.name] = s.value;
    }
    stored_.clear();
}

}  // namespace engine
