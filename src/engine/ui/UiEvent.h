#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A widget event (click, value changed ...). Stored listeners are those set in the editor and
// kept with the scene; run-time listeners are added by code. RemoveAllListeners drops only the
// run-time ones. Stored listeners run first. A listener added or removed while the event runs
// takes effect from the next invocation.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        runtime_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [&](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { runtime_.clear(); }

    void AddPersistentListener(Listener fn) { persistent_.push_back(std::move(fn)); }
    void ClearPersistentListeners() { persistent_.clear(); }

    std::size_t RuntimeListenerCount() const { return runtime_.size(); }
    std::size_t PersistentListenerCount() const { return persistent_.size(); }

    void Invoke(Args... args) const {
        auto persistent = persistent_;
        auto runtime = runtime_;
        for (auto& fn : persistent) {
            if (fn) fn(args...);
        }
        for (auto& e : runtime) {
            if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Listener> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
};

}  // namespace engine
