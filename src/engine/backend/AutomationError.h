#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in an automation script itself (unknown command, bad argument, unreadable file);
// the message starts with "file:line:".
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
