#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Ref.h"

namespace moxly {

// An event handler: takes the boxed payload and may return a boxed result (empty = nothing).
// Two handlers are equal when they call the same member function on the same object, even when
// made anew; a handler made from any other callable equals only its own copies.
class ZEventHandler {
public:
    ZEventHandler() = default;

    // Member function of a target object (an absent one throws NullReferenceError). The method
    // takes the boxed payload (std::any&, const std::any&), the payload itself (const P& / P),
    // or nothing; it returns void, a std::any, or any value, which is boxed.
    template <class C, class R, class... A>
    static ZEventHandler Of(C* target, R (C::*method)(A...));

    // Any other callable with the same argument and result shapes.
    template <class F>
    static ZEventHandler From(F fn);

    std::any operator()(std::any& payload) const {
        if (!fn_) throw std::logic_error("empty event handler called");
        return fn_(payload);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    friend bool operator==(const ZEventHandler& a, const ZEventHandler& b) {
        return a.target_ == b.target_ && a.methodType_ == b.methodType_ && a.methodSize_ == b.methodSize_ &&
               std::memcmp(a.method_.data(), b.method_.data(), a.methodSize_) == 0;
    }

private:
    template <class R, class Arg, class Call>
    static std::function<std::any(std::any&)> Wrap(Call call);

    std::function<std::any(std::any&)> fn_;
    const void* target_ = nullptr;
    std::type_index methodType_ = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::size_t methodSize_ = 0;
};

namespace detail {
template <class P>
P& UnboxPayload(std::any& payload) {
    if (auto* p = std::any_cast<P>(&payload)) return *p;
    throw std::bad_any_cast();
}
}  // namespace detail

template <class R, class Arg, class Call>
std::function<std::any(std::any&)> ZEventHandler::Wrap(Call call) {
    using P = std::remove_cvref_t<Arg>;
    return [call](std::any& payload) mutable -> std::any {
        auto invoke = [&]() -> decltype(auto) {
            if constexpr (std::is_void_v<Arg>) {
                return call();
            } else if constexpr (std::is_same_v<P, std::any>) {
                return call(payload);
            } else {
                return call(detail::UnboxPayload<P>(payload));
            }
        };
        if constexpr (std::is_void_v<R>) {
            invoke();
            return {};
        } else if constexpr (std::is_same_v<std::remove_cvref_t<R>, std::any>) {
            return invoke();
        } else {
            return std::any(invoke());
        }
    };
}

template <class C, class R, class... A>
ZEventHandler ZEventHandler::Of(C* target, R (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "an event handler takes at most the payload");
    using Arg = std::conditional_t<sizeof...(A) == 0, void, std::tuple_element_t<0, std::tuple<A..., void>>>;
    using M = R (C::*)(A...);
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer too large");
    if (target == nullptr) throw engine::NullReferenceError("event handler made for an absent object");
    ZEventHandler h;
    if constexpr (std::is_base_of_v<engine::Object, C>) {
        // A handle keeps a destroyed target's memory valid while the handler stays registered.
        h.fn_ = Wrap<R, Arg>([keep = engine::Ref<C>(target), method](auto&&... args) -> R {
            return (keep.Get()->*method)(std::forward<decltype(args)>(args)...);
        });
    } else {
        h.fn_ = Wrap<R, Arg>(
            [target, method](auto&&... args) -> R { return (target->*method)(std::forward<decltype(args)>(args)...); });
    }
    h.target_ = target;
    h.methodType_ = typeid(M);
    std::memcpy(h.method_.data(), &method, sizeof(M));
    h.methodSize_ = sizeof(M);
    return h;
}

namespace detail {
template <class F>
struct CallableShape : CallableShape<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableShape<R (C::*)(A...) const> {
    using Result = R;
    using Arg = std::conditional_t<sizeof...(A) == 0, void, std::tuple_element_t<0, std::tuple<A..., void>>>;
};
template <class C, class R, class... A>
struct CallableShape<R (C::*)(A...)> : CallableShape<R (C::*)(A...) const> {};
template <class R, class... A>
struct CallableShape<R (*)(A...)> {
    using Result = R;
    using Arg = std::conditional_t<sizeof...(A) == 0, void, std::tuple_element_t<0, std::tuple<A..., void>>>;
};
inline std::uintptr_t NextCallableId() {
    static std::uintptr_t next = 1;
    return next++;
}
}  // namespace detail

template <class F>
ZEventHandler ZEventHandler::From(F fn) {
    using Shape = detail::CallableShape<std::decay_t<F>>;
    ZEventHandler h;
    h.fn_ = Wrap<typename Shape::Result, typename Shape::Arg>(
        [fn](auto&&... args) mutable -> typename Shape::Result { return fn(std::forward<decltype(args)>(args)...); });
    // Identity of this handler and its copies.
    std::uintptr_t id = detail::NextCallableId();
    h.methodType_ = typeid(F);
    std::memcpy(h.method_.data(), &id, sizeof(id));
    h.methodSize_ = sizeof(id);
    return h;
}

}  // namespace moxly
