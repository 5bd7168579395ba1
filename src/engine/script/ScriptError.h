#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A script did not compile, threw, or gave a result of the wrong kind. what() carries the
// script's own message ("ReferenceError: identifier 'x' undefined (line 1)").
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
