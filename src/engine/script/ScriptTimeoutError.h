#pragma once

#include <string>

#include "engine/script/ScriptError.h"

namespace engine {

// A script ran past the interpreter's time limit and was stopped.
class ScriptTimeoutError : public ScriptError {
public:
    explicit ScriptTimeoutError(const std::string& what) : ScriptError(what) {}
};

}  // namespace engine
