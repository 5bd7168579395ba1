#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/NullReferenceError.h"

namespace engine {

// A value that may not be there yet (a record nobody has assigned). Reading it while it is
// absent throws NullReferenceError naming it, never undefined behaviour.
template <class T>
class CheckedOptional {
public:
    explicit CheckedOptional(const char* name) : name_(name) {}

    CheckedOptional& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    // Builds the value in place; when the constructor throws, nothing is left.
    template <class... Args>
    T& Emplace(Args&&... args) {
        value_.reset();
        return value_.emplace(std::forward<Args>(args)...);
    }
    void Reset() { value_.reset(); }

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return value_.has_value(); }

    T& operator*() { return Checked(); }
    const T& operator*() const { return Checked(); }
    T* operator->() { return &Checked(); }
    const T* operator->() const { return &Checked(); }

private:
    T& Checked() {
        if (!value_) throw NullReferenceError(std::string(name_) + " is not set");
        return *value_;
    }
    const T& Checked() const {
        if (!value_) throw NullReferenceError(std::string(name_) + " is not set");
        return *value_;
    }

    const char* name_;
    std::optional<T> value_;
};

}  // namespace engine
