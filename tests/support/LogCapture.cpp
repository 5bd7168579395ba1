/*
 * Registers a log listener that appends lines to a vector, which the queries scan linearly by text
 * or level.
 */
#include "support/LogCapture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::SetConsole(false);
    // The listener captures this, so the object must not move while registered.
    id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveListener(id_);
    engine::Log::SetConsole(true);
}

// An empty fragment matches any line, but gives false when none are held.
bool LogCapture::Contains(const std::string& fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

// One line must satisfy both conditions; levels compare by equality, not severity.
bool LogCapture::Contains(engine::LogLevel level, const std::string& fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(engine::LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace testing_support
