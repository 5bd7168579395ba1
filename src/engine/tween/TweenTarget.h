#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// The identity that Tweens::Kill and Tweens::IsTweening match on. Any pointer serves; an
// engine Object (node, component, asset) is matched by its Object address whatever the
// pointer type, and a tween on an Object target stops quietly once that object is destroyed
// (the tween keeps its memory valid meanwhile).
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    template <class T>
    TweenTarget(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            object_ = p;
            id_ = static_cast<const Object*>(p);
        } else {
            id_ = p;
        }
    }
    template <class T>
    TweenTarget(const Ref<T>& r) : TweenTarget(r.Get()) {}

    const void* Id() const { return id_; }
    const Object* GetObject() const { return object_; }
    explicit operator bool() const { return id_ != nullptr; }

private:
    const void* id_ = nullptr;
    const Object* object_ = nullptr;
};

}  // namespace engine
