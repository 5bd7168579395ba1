#pragma once

#include <ctime>
#include <string>

namespace engine {

// A calendar time in the machine's local time zone.
struct LocalDateTime {
    int Year = 0;
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to 31
    int Hour = 0;   // 0 to 23
    int Minute = 0;
    int Second = 0;

    static LocalDateTime FromTime(std::time_t t);
    // "2024-03-05 14:07:09"
    std::string ToString() const;
};

}  // namespace engine
