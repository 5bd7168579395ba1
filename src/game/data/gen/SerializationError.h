#pragma once

#include <stdexcept>
#include <string>

namespace cfg {

// The one error of malformed configuration data: a root that is not an array, a row that is not
// an object, a missing key, a value of the wrong kind or out of range. The message says where.
class SerializationError : public std::runtime_error {
public:
    explicit SerializationError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace cfg
