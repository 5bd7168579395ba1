#pragma once

#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// The engine boundary: hooks, UI callbacks, tween callbacks and tasks run through this, so
// that what they throw is logged and the frame goes on. Returns false when fn threw.
template <class Fn>
bool RunGuarded(std::string_view where, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, where);
    } catch (...) {
        Log::UnknownException(where);
    }
    return false;
}

}  // namespace engine
