#pragma once

#include <optional>
#include <type_traits>

#include "engine/core/Ref.h"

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

}  // namespace moxly::NativeSerializableDictionary
