#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "moxly/serializable_dict/SerializableDictionary.h"

namespace moxly {

// Free-form values set in the editor on an object; nothing in the framework reads them.
class ZDataMeta : public engine::Component {
public:
    // A stored text value may be null; such an entry stays out of the lookup table.
    NativeSerializableDictionary::SerializableDictionary<std::string, std::optional<std::string>> StrValues;
    NativeSerializableDictionary::SerializableDictionary<std::string, int> IntValues;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("StrValues", StrValues);
        v.Field("IntValues", IntValues);
    }
};

}  // namespace moxly
