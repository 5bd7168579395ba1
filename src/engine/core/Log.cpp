/*
 * Sends each message to a coloured stderr logger and then to the registered listeners. The public
 * logging calls all end in Write, and the logger, listeners and console switch live in one state
 * object shared by the whole process.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool console = true;

    LogState() {
        logger = spdlog::stderr_color_mt("engine");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

LogState& State() {
    // Built on first use, so logging also works from the initialisers of other static objects.
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

// An error "bad" caught in "Type.Hook" is logged as "exception in Type.Hook: bad".
void Log::Exception(const std::exception& e, std::string_view where) {
    std::string text = "exception";
    if (!where.empty()) text += " in " + std::string(where);
    text += ": ";
    text += e.what();
    Write(LogLevel::Error, text);
}

void Log::UnknownException(std::string_view where) {
    std::string text = "unknown exception";
    if (!where.empty()) text += " in " + std::string(where);
    Write(LogLevel::Error, text);
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::SetConsole(bool enabled) { State().console = enabled; }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (s.console) {
        switch (level) {
            // The message is passed as an argument, not as the format, so braces in it are printed
            // as they are.
            case LogLevel::Info: s.logger->info("{}", message); break;
            case LogLevel::Warning: s.logger->warn("{}", message); break;
            case LogLevel::Error: s.logger->error("{}", message); break;
        }
    }
    if (s.listeners.empty()) return;
    std::string text(message);
    // A listener may remove itself; walk a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, _] : s.listeners) ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier listener may have removed this one. Listeners added
        // during the walk first hear the next message.
        auto it = s.listeners.find(id);
        if (it != s.listeners.end()) it->second(level, text);
    }
}

}  // namespace engine
