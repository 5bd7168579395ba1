#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/LogLevel.h"

namespace testing_support {

// Records every log line while alive; the console stays quiet meanwhile.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    bool Contains(engine::LogLevel level, const std::string& fragment) const;
    int Count(engine::LogLevel level) const;
    void Clear() {
        cleared_ += lines_.size();
        lines_.clear();
    }
    // How many lines were ever recorded, cleared ones included: a mark that a Clear keeps.
    std::size_t Recorded() const { return cleared_ + lines_.size(); }

private:
    std::vector<Line> lines_;
    std::size_t cleared_ = 0;
    int id_;
};

}  // namespace testing_support
