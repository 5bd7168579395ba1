#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/serial/FieldVisitor.h"
#include "moxly/serializable_dict/EntryHelpers.h"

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
    // The indexer ignores its key and gives the value.
    const V& operator[](const K&) const { return _value; }
    V& operator[](const K&) { return _value; }

    // The stored key was null: a text key in a file can be, and such an entry matches no key.
    bool KeyAbsent() const { return keyAbsent_ || IsAbsent(_key); }

    void Fields(engine::FieldVisitor& v) {
        KeyField(v, _key, keyAbsent_);
        v.Field("_value", _value);
    }

private:
    K _key{};
    V _value{};
    bool keyAbsent_ = false;
};

}  // namespace moxly::NativeSerializableDictionary
