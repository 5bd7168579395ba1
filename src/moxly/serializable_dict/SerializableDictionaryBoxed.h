#pragma once

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "engine/serial/StoreHooks.h"
#include "moxly/serializable_dict/NullTests.h"
#include "moxly/serializable_dict/SerializableKVPBoxed.h"

namespace moxly::NativeSerializableDictionary {

// The variant of SerializableDictionary that stores a list of values per key; the lookup table
// maps each key to the first value of its entry.
template <class K, class V>
class SerializableDictionaryBoxed : public std::unordered_map<K, V>, public engine::StoreHooks {
public:
    using Table = std::unordered_map<K, V>;
    using Entry = SerializableKVPBoxed<K, V>;

    SerializableDictionaryBoxed() = default;

    void Add(const K& key, const V& value) {
        AddInternal(key, value);
        _keys.emplace_back(key, value);
    }

    void OnBeforeStore() override {
        if (Table::size() <= _keys.size()) return;
        for (auto& [k, v] : static_cast<Table&>(*this)) _keys.emplace_back(k, v);
    }
    void OnAfterLoad() override { UpdateDictionaryInternal(); }

    void Fields(engine::FieldVisitor& v) { v.Field("_keys", _keys); }

    const std::vector<Entry>& StoredEntries() const { return _keys; }

private:
    void UpdateDictionaryInternal() {
        Table::clear();
        for (auto& e : _keys) {
            if (e.KeyAbsent() || e.Values().empty() || Table::count(e.Key())) continue;
            AddInternal(e.Key(), e.Values().front());
            e.insert(e.end(), e.Values().begin(), e.Values().end());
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
