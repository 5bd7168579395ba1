#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when a handle to an absent or destroyed object is dereferenced.
class NullReferenceError : public std::logic_error {
public:
    explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace engine
