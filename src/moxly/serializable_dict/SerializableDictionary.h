#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "engine/serial/StoreHooks.h"
#include "moxly/serializable_dict/NullTests.h"
#include "moxly/serializable_dict/SerializableKVP.h"

namespace moxly::NativeSerializableDictionary {

// A dictionary whose content is kept among stored fields as an ordered list of entries,
// `_keys`. The hash map it derives from (the lookup table) is never stored: it is rebuilt from
// the list after every load, the first usable entry of each key winning. Its own operations
// (find, contains, erase, clear, size, iteration, emplace) act on the table alone; operator[]
// searches the stored list instead.
template <class K, class V>
class SerializableDictionary : public std::unordered_map<K, V>, public engine::StoreHooks {
public:
    using Table = std::unordered_map<K, V>;
    using Entry = SerializableKVP<K, V>;

    SerializableDictionary() = default;

    // The value of the first stored entry with this key; the lookup table is not consulted.
    // Throws std::out_of_range when no entry has the key.
    const V& operator[](const K& key) const { return FindEntry(key).Value(); }
    // The same entry, to write: the lookup table keeps the old value until the next load.
    V& operator[](const K& key) { return const_cast<Entry&>(FindEntry(key)).Value(); }

    bool ContainsKey(const K& key) const { return this->find(key) != this->end(); }
    bool TryGetValue(const K& key, V& out) const {
        auto it = this->find(key);
        if (it == this->end()) return false;
        out = it->second;
        return true;
    }

    // Adds to the table (std::invalid_argument for a key already there or an absent key) and
    // then appends an entry to the stored list.
    void Add(const K& key, const V& value) {
        AddInternal(key, value);
        _keys.emplace_back(key, value);
    }

    // Before storing: when the table holds more pairs than the list has entries, every pair
    // of the table is appended to the list (nothing removed or merged).
    void OnBeforeStore() override {
        if (Table::size() <= _keys.size()) return;
        for (auto& [k, v] : static_cast<Table&>(*this)) _keys.emplace_back(k, v);
    }
    void OnAfterLoad() override { UpdateDictionaryInternal(); }

    void Fields(engine::FieldVisitor& v) { v.Field("_keys", _keys); }

    // The stored list, as the store keeps it.
    const std::vector<Entry>& StoredEntries() const { return _keys; }

private:
    const Entry& FindEntry(const K& key) const {
        for (auto& e : _keys) {
            if (!e.KeyAbsent() && e.Key() == key) return e;
        }
        if constexpr (std::is_same_v<K, std::string>) {
            throw std::out_of_range("the key '" + key + "' was not present in the dictionary");
        } else {
            throw std::out_of_range("the given key was not present in the dictionary");
        }
    }

    void UpdateDictionaryInternal() {
        Table::clear();
        for (auto& e : _keys) {
            if (e.KeyAbsent() || IsAbsent(e.Value()) || Table::count(e.Key())) continue;
            AddInternal(e.Key(), e.Value());
        }
    }

    void AddInternal(const K& key, const V& value) {
        if (IsAbsent(key)) throw std::invalid_argument("a dictionary key cannot be absent");
        if (!Table::emplace(key, value).second) {
            throw std::invalid_argument("an item with the same key has already been added");
        }
    }

    std::vector<Entry> _keys;
};

}  // namespace moxly::NativeSerializableDictionary
