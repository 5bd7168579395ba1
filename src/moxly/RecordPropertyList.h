#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/RecordFields.h"

namespace moxly {

// The properties of a record type that the JSON-to-record reader considers, in order: each
// with its name, value type, whether it can be written, and its setter (engine::RecordField).
// Of() is computed once per type; a caller that reads many records passes it to every call.
template <class T>
class RecordPropertyList {
public:
    using Property = engine::RecordField<T>;

    // All declared properties of T, in declaration order.
    static const RecordPropertyList& Of() {
        static const RecordPropertyList all = [] {
            RecordPropertyList list;
            for (const auto& f : engine::RecordFields<T>::Of().All()) list.items_.push_back(&f);
            return list;
        }();
        return all;
    }

    // Only the named properties, in the order given; an unknown name throws std::invalid_argument.
    static RecordPropertyList Only(std::initializer_list<std::string_view> names) {
        RecordPropertyList list;
        for (std::string_view name : names) {
            const Property* p = engine::RecordFields<T>::Of().Find(name);
            if (!p) throw std::invalid_argument("record has no property \"" + std::string(name) + "\"");
            list.items_.push_back(p);
        }
        return list;
    }

    const std::vector<const Property*>& Items() const { return items_; }

private:
    std::vector<const Property*> items_;
};

}  // namespace moxly
