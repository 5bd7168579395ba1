#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/LogLevel.h"

namespace engine {

// The engine's log over spdlog. Listeners see every line (tests and automation read them).
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // A caught exception: logged as an error with its message and where it was caught.
    static void Exception(const std::exception& e, std::string_view where = {});
    static void UnknownException(std::string_view where = {});

    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Silence or restore the console output (listeners always run).
    static void SetConsole(bool enabled);

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
