#pragma once

#include <string>

#include "engine/json/JsonWriter.h"
#include "engine/json/RecordFields.h"

namespace engine {

// Writes a record through its declared fields: one compact JSON object, members in declaration
// order, floats in shortest round-trip form, absent texts as null.
class RecordWriter {
public:
    template <class T>
    static std::string Write(const T& record) {
        JsonWriter w;
        RecordJson<T>::Write(w, record);
        return w.Take();
    }

    template <class T>
    static void Write(JsonWriter& w, const T& record) {
        RecordJson<T>::Write(w, record);
    }

    // "{ Key:value,...,}" in declaration order.
    template <class T>
    static std::string ToString(const T& record) {
        std::string out;
        RecordJson<T>::Print(out, record);
        return out;
    }
};

}  // namespace engine
