#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <typeinfo>
#include <utility>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

// Intrusive handle to an Object. Holding one keeps the memory valid; the handle reads as
// absent (false, == nullptr) once the object has been destroyed, even while it is held.
// Dereferencing an absent handle throws NullReferenceError instead of touching the object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* p) : p_(p) {
        if (p_) static_cast<const Object*>(p_)->Object::AddRef();
    }
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) static_cast<const Object*>(p_)->Object::AddRef();
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& o) : p_(o.Get()) {
        if (p_) static_cast<const Object*>(p_)->Object::AddRef();
    }
    ~Ref() {
        // Through Object: a type may have a Release of its own (a render texture frees its pixels).
        if (p_) static_cast<const Object*>(p_)->Object::Release();
    }

    Ref& operator=(const Ref& o) {
        Ref(o).Swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).Swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Ref().Swap(*this);
        return *this;
    }

    void Swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    // The liveness test.
    explicit operator bool() const { return p_ != nullptr && p_->IsAlive(); }
    bool IsAlive() const { return static_cast<bool>(*this); }

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    // Raw pointer without the liveness check (memory is valid while the handle is held).
    T* Get() const { return p_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const Object*>(a.p_) == static_cast<const Object*>(b.Get());
    }
    friend bool operator==(const Ref& a, const T* b) { return a.p_ == b; }

private:
    T* Checked() const {
        if (p_ == nullptr) throw NullReferenceError("null reference to " + TypeName::Of<T>());
        if (!p_->IsAlive()) throw NullReferenceError("reference to destroyed " + TypeName::Of<T>() + " '" + p_->Name() + "'");
        return p_;
    }

    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// dynamic_cast for handles; absent when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Get()); }
};
