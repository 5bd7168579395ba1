/*
 * Turns a time_t into local calendar fields and formats them as zero-padded text.
 */
#include "engine/storage/LocalDateTime.h"

#include <cstdio>

namespace engine {

LocalDateTime LocalDateTime::FromTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string LocalDateTime::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    return buf;
}

}  // namespace engine
