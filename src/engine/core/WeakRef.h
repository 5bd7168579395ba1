#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A handle that neither keeps an object's memory nor its life: Lock() gives a Ref while the
// object still exists and was not destroyed, and an absent one afterwards. Callbacks stored on
// an object's own children hold their owner this way, so they never form a cycle with it.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* p) : p_(p), anchor_(p ? p->Anchor() : nullptr) {}
    WeakRef(const Ref<T>& r) : WeakRef(r.Get()) {}

    Ref<T> Lock() const {
        if (!anchor_ || *anchor_ == nullptr) return {};
        Ref<T> r(p_);
        if (!r) return {};
        return r;
    }
    bool IsAlive() const { return static_cast<bool>(Lock()); }

private:
    T* p_ = nullptr;
    std::shared_ptr<const Object* const> anchor_;
};

}  // namespace engine
