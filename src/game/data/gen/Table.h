#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/JsonNode.h"
#include "game/data/gen/SerializationError.h"

namespace cfg {

class Tables;

// One configuration file as a table: its records in file order plus a map by ID. Built from the
// file's root array; the records are owned here and read-only for everyone else.
template <class R, class K>
class Table {
public:
    using RecordType = R;
    using KeyType = K;

    const std::string& Name() const { return name_; }

    // Records in file order.
    const std::vector<const R*>& DataList() const { return dataList_; }
    const std::unordered_map<K, const R*>& DataMap() const { return dataMap_; }

    // The record with that ID, or nullptr.
    const R* GetOrDefault(const K& key) const {
        const auto it = dataMap_.find(key);
        return it == dataMap_.end() ? nullptr : it->second;
    }
    // The record with that ID; std::out_of_range naming the table and the key when there is none.
    const R& Get(const K& key) const {
        if (const R* r = GetOrDefault(key)) return *r;
        throw std::out_of_range(name_ + ": no record with ID " + KeyText(key));
    }
    const R& operator[](const K& key) const { return Get(key); }

    void ResolveRef(const Tables& tables) const {
        for (const auto& r : owned_) r->ResolveRef(tables);
    }

protected:
    // Throws SerializationError for a root that is not an array, a row that is not an object or
    // a malformed record, std::invalid_argument for an ID already in the table.
    Table(const engine::JsonNode& root, std::string name) : name_(std::move(name)) {
        if (!root.IsArray())
            throw SerializationError(name_ + ": expected an array of records, got " +
                                     engine::JsonNode::KindName(root.GetKind()));
        owned_.reserve(root.Count());
        dataList_.reserve(root.Count());
        std::size_t row = 0;
        root.ForEachElement([&](const engine::JsonNode& element) {
            auto where = [this, row] { return name_ + " row " + std::to_string(row); };
            ++row;
            if (!element.IsObject())
                throw SerializationError(where() + ": expected an object, got " +
                                         engine::JsonNode::KindName(element.GetKind()));
            std::unique_ptr<R> record;
            try {
                record = std::make_unique<R>(element);
            } catch (const SerializationError& e) {
                throw SerializationError(where() + ": " + e.what());
            }
            const R* r = record.get();
            owned_.push_back(std::move(record));
            dataList_.push_back(r);
            if (!dataMap_.emplace(r->ID, r).second)
                throw std::invalid_argument(where() + ": duplicate ID " + KeyText(r->ID));
        });
    }

private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_arithmetic_v<K>) return std::to_string(key);
        else return std::string(1, '"').append(key).append(1, '"');
    }

    std::string name_;
    std::vector<std::unique_ptr<R>> owned_;
    std::vector<const R*> dataList_;
    std::unordered_map<K, const R*> dataMap_;
};

}  // namespace cfg
