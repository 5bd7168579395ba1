#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/script/JsValueType.h"
#include "engine/script/ScriptError.h"
#include "engine/script/ScriptTimeoutError.h"

namespace engine {

// The script interpreter (ECMAScript 5.1 and a little more). All scripts run in its one global
// scope, so what one script leaves in a global variable the next one sees. Scripts reach nothing
// of the host but the functions registered here: no files, modules, console or engine object.
// A script that runs past the time limit (counted on the thread's own running time, so waiting for
// a busy machine does not count) is stopped, and one that asks for more than the memory
// limit fails; the interpreter stays usable after either.
//
// For one thread only. A host function may itself run scripts on the same interpreter
// (they share the outer script's time budget).
class JsEngine {
public:
    using HostFunction = std::function<void(const std::string&)>;

    static constexpr std::chrono::milliseconds DefaultTimeLimit{100};
    static constexpr std::size_t DefaultMemoryLimit = std::size_t{64} << 20;

    explicit JsEngine(std::chrono::milliseconds timeLimit = DefaultTimeLimit,
                      std::size_t memoryLimit = DefaultMemoryLimit);
    ~JsEngine();
    JsEngine(const JsEngine&) = delete;
    JsEngine& operator=(const JsEngine&) = delete;
    JsEngine(JsEngine&&) noexcept;
    JsEngine& operator=(JsEngine&&) noexcept;

    // Runs source as global code. Throws ScriptError with the script's message when it does not
    // compile or throws, ScriptTimeoutError when it is stopped. Afterwards the completion value
    // (for one expression, its value) can be read; after a failure it reads as undefined.
    void Execute(std::string_view source);

    JsValueType CompletionType() const;
    bool CompletionIsBoolean() const { return CompletionType() == JsValueType::Boolean; }
    // Throws ScriptError when the completion value is not a boolean.
    bool CompletionAsBoolean() const;
    // Execute, then CompletionAsBoolean.
    bool EvaluateBoolean(std::string_view source);

    // Makes the global function `name` call fn with its one argument. A string is passed as
    // it is, a number or boolean as its text; anything else (missing, undefined, null, an
    // object) is a TypeError in the script. What fn throws becomes an Error in the calling
    // script with fn's message. Registering a name again replaces the function.
    // Throws std::invalid_argument for an empty name or function.
    void RegisterFunction(const std::string& name, HostFunction fn);

    std::chrono::milliseconds TimeLimit() const;
    // Bytes the interpreter holds now.
    std::size_t MemoryInUse() const;

    struct State;  // internal, opaque

private:
    State& Checked() const;

    std::unique_ptr<State> state_;
};

}  // namespace engine
