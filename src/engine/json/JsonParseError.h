#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

// Text that is not JSON, or an object that names a member twice. The message names the source
// (a resource path or file name), the line (from 1) and the column (characters read on that
// line, so the last one read is the one at fault).
class JsonParseError : public std::runtime_error {
public:
    JsonParseError(std::string source, std::size_t line, std::size_t column, const std::string& detail)
        : std::runtime_error((source.empty() ? std::string("JSON") : source) + ": line " + std::to_string(line) +
                             ", column " + std::to_string(column) + ": " + detail),
          source_(std::move(source)),
          line_(line),
          column_(column) {}

    const std::string& Source() const { return source_; }
    std::size_t Line() const { return line_; }
    std::size_t Column() const { return column_; }

private:
    std::string source_;
    std::size_t line_;
    std::size_t column_;
};

}  // namespace engine
