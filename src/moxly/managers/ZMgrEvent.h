#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "moxly/ZEventHandler.h"
#include "moxly/ZSingleton.h"

namespace moxly {

// The event bus. An event is keyed by its payload type; handlers run synchronously in
// registration order, temporary ones first; the first temporary handler's result is returned.
class ZMgrEvent : public ZSingleton<ZMgrEvent> {
public:
    template <class T>
    void Regist(ZEventHandler eventFunc) {
        EventsTemp[typeid(T)].push_back(std::move(eventFunc));
    }

    template <class T>
    void RegistPersist(ZEventHandler eventFunc) {
        EventsPersist[typeid(T)].push_back(std::move(eventFunc));
    }

    // Removes the first equal temporary handler; persistent handlers are never removed.
    template <class T>
    void Unregist(const ZEventHandler& eventFunc) {
        auto it = EventsTemp.find(typeid(T));
        if (it == EventsTemp.end()) return;
        auto& list = it->second;
        for (auto h = list.begin(); h != list.end(); ++h) {
            if (*h == eventFunc) {
                list.erase(h);
                return;
            }
        }
    }

    // Each handler gets its own boxed copy of `param`. The lists are looked up again before
    // every step, so handlers registered during the dispatch run in it, and removals shift
    // the rest. What a handler throws ends the dispatch and reaches the caller.
    template <class T>
    std::any Dispatch(const T& param = T{}) {
        std::any result;
        Walk(EventsTemp, typeid(T), param, &result);
        Walk(EventsPersist, typeid(T), param, nullptr);
        return result;
    }

    void CleanTemp() { EventsTemp.clear(); }

    // Handlers hold their targets; a gone bus lets them go.
    void ReleaseReferences() override {
        ZSingleton::ReleaseReferences();
        EventsTemp.clear();
        EventsPersist.clear();
    }

    // Reads a dispatch result; a result no handler gave, or of another type, is a clear error.
    template <class R>
    static R Unbox(const std::any& result) {
        if (!result.has_value()) {
            throw std::logic_error(std::string("event result is empty (no handler answered); expected ") + typeid(R).name());
        }
        if (auto* r = std::any_cast<R>(&result)) return *r;
        throw std::logic_error(std::string("event result holds ") + result.type().name() + ", expected " + typeid(R).name());
    }

private:
    using HandlerMap = std::unordered_map<std::type_index, std::vector<ZEventHandler>>;

    template <class T>
    static void Walk(HandlerMap& map, std::type_index type, const T& param, std::any* result) {
        for (std::size_t i = 0;; ++i) {
            auto it = map.find(type);
            if (it == map.end() || i >= it->second.size()) return;
            // A copy: the handler may register into the very list it lives in.
            ZEventHandler handler = it->second[i];
            std::any box = param;
            std::any r = handler(box);
            if (i == 0 && result) *result = std::move(r);
        }
    }

    HandlerMap EventsTemp;
    HandlerMap EventsPersist;
};

}  // namespace moxly
