#pragma once

#include <type_traits>

#include "engine/core/Ref.h"
#include "moxly/ZEventHandler.h"
#include "moxly/managers/ZMgrEvent.h"

namespace game {

// Bus handlers of a window that stay registered for the whole run: each calls a method of the
// window (with the payload, or without) while the window lives, and returns no result.
class ZUIHandlers {
public:
    ZUIHandlers() = delete;

    template <class P, class W, class M>
    static void On(W& win, M method) {
        engine::Ref<W> self(&win);
        moxly::ZMgrEvent::Instance().Regist<P>(moxly::ZEventHandler::From([self, method](const P& e) {
            if (!self) return;
            if constexpr (std::is_invocable_v<M, W&, const P&>) {
                ((*self).*method)(e);
            } else {
                (void)e;
                ((*self).*method)();
            }
        }));
    }
};

}  // namespace game
