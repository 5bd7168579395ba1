#pragma once

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "engine/serial/StoreHooks.h"
#include "moxly/serializable_dict/EntryHelpers.h"

namespace moxly::NativeSerializableDictionary {

// What both serialisable dictionaries share: the lookup table they derive from, the stored
// list `_keys` of entries, adding and the hook before storing. Each rebuilds its table from
// the list in its own OnAfterLoad.
template <class K, class V, class Entry>
class SerializableDictionaryBase : public std::unordered_map<K, V>, public engine::StoreHooks {
public:
    using Table = std::unordered_map<K, V>;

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

    void Fields(engine::FieldVisitor& v) { v.Field("_keys", _keys); }

    // The stored list, as the store keeps it.
    const std::vector<Entry>& StoredEntries() const { return _keys; }

protected:
    SerializableDictionaryBase() = default;

    void AddInternal(const K& key, const V& value) {
        if (IsAbsent(key)) throw std::invalid_argument("a dictionary key cannot be absent");
        if (!Table::emplace(key, value).second) {
            throw std::invalid_argument("an item with the same key has already been added");
        }
    }

    std::vector<Entry> _keys;
};

}  // namespace moxly::NativeSerializableDictionary
