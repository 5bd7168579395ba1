#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <unordered_set>
#include <vector>

namespace engine {

// A set that remembers the order in which its entries were added: iteration, and what a save
// file holds, follow that order.
template <class T, class Hash = std::hash<T>>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items) {
        for (const auto& i : items) Add(i);
    }

    // False when the entry was there already (its place does not change).
    bool Add(const T& value) {
        if (!members_.insert(value).second) return false;
        order_.push_back(value);
        return true;
    }
    bool Remove(const T& value) {
        if (members_.erase(value) == 0) return false;
        order_.erase(std::find(order_.begin(), order_.end(), value));
        return true;
    }
    bool Contains(const T& value) const { return members_.contains(value); }
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    void Clear() {
        members_.clear();
        order_.clear();
    }

    // The entries in the order of adding.
    const std::vector<T>& Items() const { return order_; }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

    bool operator==(const OrderedSet& other) const { return order_ == other.order_; }

private:
    std::vector<T> order_;
    std::unordered_set<T, Hash> members_;
};

}  // namespace engine
