#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A resource path that would leave its root ("..", an absolute path, a backslash, a drive
// letter) or is otherwise unusable.
class ResourcePathError : public std::invalid_argument {
public:
    explicit ResourcePathError(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace engine
