#pragma once

#include "moxly/serializable_dict/SerializableDictionaryBase.h"
#include "moxly/serializable_dict/SerializableKVPBoxed.h"

namespace moxly::NativeSerializableDictionary {

// The variant of SerializableDictionary that stores a list of values per key; the lookup table
// maps each key to the first value of its entry. It has no by-key access of its own.
template <class K, class V>
class SerializableDictionaryBoxed : public SerializableDictionaryBase<K, V, SerializableKVPBoxed<K, V>> {
    using Base = SerializableDictionaryBase<K, V, SerializableKVPBoxed<K, V>>;

public:
    SerializableDictionaryBoxed() = default;

    void OnAfterLoad() override { UpdateDictionaryInternal(); }

private:
    // Skips entries with an absent key, no values or a key the table has already; the others
    // give the table their first value and their own items all their values.
    void UpdateDictionaryInternal() {
        Base::Table::clear();
        for (auto& e : this->_keys) {
            if (e.KeyAbsent() || e.Values().empty() || Base::Table::count(e.Key())) continue;
            this->AddInternal(e.Key(), e.Values().front());
            e.insert(e.end(), e.Values().begin(), e.Values().end());
        }
    }
};

}  // namespace moxly::NativeSerializableDictionary
