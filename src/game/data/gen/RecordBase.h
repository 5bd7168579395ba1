#pragma once

#include <cstdint>
#include <string>

namespace cfg {

// What every configuration record is: its text form and its type id.
class RecordBase {
public:
    virtual ~RecordBase() = default;
    virtual std::string ToString() const = 0;
    virtual std::int32_t GetTypeId() const = 0;
};

}  // namespace cfg
