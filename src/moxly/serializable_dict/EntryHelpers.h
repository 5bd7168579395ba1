#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/serial/FieldVisitor.h"

namespace moxly::NativeSerializableDictionary {

// The "absent" test of stored keys and values: object references (absent also once their
// object is destroyed) and optionals can be absent; plain values never are.
template <class T>
bool IsAbsent(const T& value) {
    if constexpr (requires { value.IsAlive(); }) {
        return !value;
    } else if constexpr (requires { value.has_value(); }) {
        return !value.has_value();
    } else {
        return false;
    }
}

// The stored key of an entry. A text key can be null in a file; such an entry keeps an empty
// key, remembers that it was absent and writes null again.
template <class K>
void KeyField(engine::FieldVisitor& v, K& key, bool& keyAbsent) {
    if constexpr (std::is_same_v<K, std::string>) {
        std::optional<std::string> stored;
        if (v.IsStoring() && !keyAbsent) stored = key;
        v.Field("_key", stored);
        if (v.IsLoading()) {
            keyAbsent = !stored.has_value();
            key = stored.value_or(std::string());
        }
    } else {
        v.Field("_key", key);
    }
}

}  // namespace moxly::NativeSerializableDictionary
