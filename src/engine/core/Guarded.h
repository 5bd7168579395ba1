#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

namespace detail {

// The place is either a text or a function that makes it: hooks name theirs only when there
// is something to report, since building "Type.Hook" for every call dominated the frame.
template <class Where>
decltype(auto) GuardedPlace(Where& where) {
    if constexpr (std::is_invocable_v<Where&>) {
        return std::string(where());
    } else {
        return std::string_view(where);
    }
}

}  // namespace detail

// The engine boundary: hooks, UI callbacks, tween callbacks and tasks run through this, so
// that what they throw is logged and the frame goes on. Returns false when fn threw.
template <class Where, class Fn>
bool RunGuarded(Where&& where, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, detail::GuardedPlace(where));
    } catch (...) {
        Log::UnknownException(detail::GuardedPlace(where));
    }
    return false;
}

}  // namespace engine
