#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when text does not have the form a conversion expects (Base64, numbers ...).
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
