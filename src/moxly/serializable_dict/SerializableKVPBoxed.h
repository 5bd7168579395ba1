#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "moxly/serializable_dict/EntryHelpers.h"

namespace moxly::NativeSerializableDictionary {

// One stored entry of a SerializableDictionaryBoxed: a key with a list of values. The entry is
// itself a list (its own items, filled by the dictionary's rebuild and never stored).
template <class K, class V>
class SerializableKVPBoxed : public std::vector<V> {
public:
    SerializableKVPBoxed() = default;
    SerializableKVPBoxed(K key, std::vector<V> values) : _key(std::move(key)), _values(std::move(values)) {}
    SerializableKVPBoxed(K key, V value) : _key(std::move(key)), _values{std::move(value)} {}

    const K& Key() const { return _key; }
    const std::vector<V>& Values() const { return _values; }
    std::vector<V>& Values() { return _values; }
    // The first value; std::out_of_range when there is none.
    const V& Value() const {
        if (_values.empty()) throw std::out_of_range("the entry holds no value");
        return _values.front();
    }
    // The entry's indexers ignore their key.
    const std::vector<V>& At(const K&) const { return _values; }
    // std::out_of_range outside the values.
    const V& At(const K&, int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= _values.size()) {
            throw std::out_of_range("value index " + std::to_string(index) + " out of range for " +
                                    std::to_string(_values.size()) + " values");
        }
        return _values[static_cast<std::size_t>(index)];
    }

    bool KeyAbsent() const { return keyAbsent_ || IsAbsent(_key); }

    void Fields(engine::FieldVisitor& v) {
        KeyField(v, _key, keyAbsent_);
        v.Field("_values", _values);
    }

private:
    K _key{};
    std::vector<V> _values;
    bool keyAbsent_ = false;
};

}  // namespace moxly::NativeSerializableDictionary
