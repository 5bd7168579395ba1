#pragma once

#include <string>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFormatError.h"
#include "moxly/RecordPropertyList.h"

namespace moxly {

// Turns one parsed JSON object into a new record: every writable property of type int32,
// float, bool or text is set from the member of the same name with the JSON node's lenient
// conversions (a null text member gives no text); other properties keep the constructor's value.
class JsonNodeExtension {
public:
    template <class T>
    static T Deserialize(const engine::JsonNode& jnode, const RecordPropertyList<T>* props = nullptr) {
        const RecordPropertyList<T>& list = props ? *props : RecordPropertyList<T>::Of();
        T record{};
        // An array reads like an object without members; any other node cannot hold a record.
        const bool readable = jnode.IsObject() || jnode.IsArray();
        for (const auto* p : list.Items()) {
            if (!p->Writable || !p->Convert) continue;
            if (!readable) ThrowNotAnObject(jnode, p->Name);
            p->Convert(record, jnode[p->Name]);
        }
        return record;
    }

private:
    [[noreturn]] static void ThrowNotAnObject(const engine::JsonNode& jnode, const std::string& property);
};

}  // namespace moxly
