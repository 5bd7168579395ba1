#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "moxly/serializable_dict/SerializableDictionaryBase.h"
#include "moxly/serializable_dict/SerializableKVP.h"

namespace moxly::NativeSerializableDictionary {

// A dictionary whose content is kept among stored fields as an ordered list of entries,
// `_keys`. The hash map it derives from (the lookup table) is never stored: it is rebuilt from
// the list after every load, the first usable entry of each key winning. Its own operations
// (find, contains, erase, clear, size, iteration, emplace) act on the table alone; operator[]
// searches the stored list instead.
template <class K, class V>
class SerializableDictionary : public SerializableDictionaryBase<K, V, SerializableKVP<K, V>> {
    using Base = SerializableDictionaryBase<K, V, SerializableKVP<K, V>>;

public:
    using Entry = SerializableKVP<K, V>;

    SerializableDictionary() = default;

    // The value of the first stored entry with this key; the lookup table is not consulted.
    // Throws std::out_of_range when no entry has the key.
    const V& operator[](const K& key) const { return FindEntry(key).Value(); }
    // The same entry, to write: the lookup table keeps the old value until the next load.
    V& operator[](const K& key) { return const_cast<Entry&>(FindEntry(key)).Value(); }

    void OnAfterLoad() override { UpdateDictionaryInternal(); }

private:
    const Entry& FindEntry(const K& key) const {
        for (auto& e : this->_keys) {
            if (!e.KeyAbsent() && e.Key() == key) return e;
        }
        if constexpr (std::is_same_v<K, std::string>) {
            throw std::out_of_range("the key '" + key + "' was not present in the dictionary");
        } else {
            throw std::out_of_range("the given key was not present in the dictionary");
        }
    }

    // Skips entries whose key or value is absent and keys the table has already.
    void UpdateDictionaryInternal() {
        Base::Table::clear();
        for (auto& e : this->_keys) {
            if (e.KeyAbsent() || IsAbsent(e.Value()) || Base::Table::count(e.Key())) continue;
            this->AddInternal(e.Key(), e.Value());
        }
    }
};

}  // namespace moxly::NativeSerializableDictionary
