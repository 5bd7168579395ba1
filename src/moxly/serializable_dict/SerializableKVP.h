#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/serial/FieldVisitor.h"
#include "moxly/serializable_dict/NullTests.h"

namespace moxly::NativeSerializableDictionary {

// One stored entry of a SerializableDictionary.
template <class K, class V>
class SerializableKVP {
public:
    // What the store makes when it loads a list.
    SerializableKVP() = default;
    SerializableKVP(K key, V value) : _key(std::move(key)), _value(std::move(value)) {}

    const K& Key() const { return _key; }
    const V& Value() const { return _value; }
    V& Value() { return _value; }
    void SetValue(V value) { _value = std::move(value); }
    // Ignores its key, like the entry's indexer.
    const V& operator[](const K&) const { return _value; }
    V& operator[](const K&) { return _value; }

    // The stored key was null: a text key in a file can be, and such an entry matches no key.
    bool KeyAbsent() const { return keyAbsent_ || IsAbsent(_key); }

    void Fields(engine::FieldVisitor& v) {
        if constexpr (std::is_same_v<K, std::string>) {
            std::optional<std::string> key;
            if (v.IsStoring() && !keyAbsent_) key = _key;
            v.Field("_key", key);
            if (v.IsLoading()) {
                keyAbsent_ = !key.has_value();
                _key = key.value_or(std::string());
            }
        } else {
            v.Field("_key", _key);
        }
        v.Field("_value", _value);
    }

private:
    K _key{};
    V _value{};
    bool keyAbsent_ = false;
};

}  // namespace moxly::NativeSerializableDictionary
