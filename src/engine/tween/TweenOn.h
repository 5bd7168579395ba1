#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine {

// A tween of one property of an engine object (node, component). The object is the target,
// but a caller may retarget the tween: the accessors hold the object themselves and leave a
// destroyed one alone.
template <class O, class Get, class Set>
Tween TweenOn(O& object, Get get, Set set, std::decay_t<std::invoke_result_t<Get&, O&>> to, float duration) {
    using T = std::decay_t<std::invoke_result_t<Get&, O&>>;
    Ref<O> o(&object);
    return Tweens::To(
        o, [o, get] { return o ? get(*o.Get()) : T{}; },
        [o, set](const T& v) {
            if (o) set(*o.Get(), v);
        },
        std::move(to), duration);
}

}  // namespace engine
