#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A scene or template file (or a stored object) that cannot be loaded or stored. The message
// names the file, the node path and, where there is one, the component and field.
class SerialError : public std::runtime_error {
public:
    explicit SerialError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
