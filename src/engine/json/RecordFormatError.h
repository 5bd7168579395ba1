#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// JSON that does not fit a record: a missing member, a value of the wrong kind, a number out of
// the field's range. The message names the member.
class RecordFormatError : public std::runtime_error {
public:
    explicit RecordFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
