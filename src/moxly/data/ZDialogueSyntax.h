#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moxly {

// The small text rules shared by command texts, block paths and block ids: invariant number
// reading with the lenient white space of the original data, blank tests and plain splits.
class ZDialogueSyntax {
public:
    ZDialogueSyntax() = delete;

    // Optional white space, an optional sign, decimal digits, optional white space.
    // Throws std::invalid_argument when the text is not such an integer and std::out_of_range
    // when it does not fit 32 bits.
    static std::int32_t ParseInt32(std::string_view text);
    // The same around a decimal number with optional point and exponent ("1.5", "-2", ".5",
    // "1e3"). Throws std::invalid_argument for anything else, infinities and NaN included.
    static double ParseNumber(std::string_view text);

    // Absent, empty, or only white space (the Unicode spaces included, UTF-8 encoded).
    static bool IsBlank(std::string_view text);
    static bool IsBlank(const std::optional<std::string>& text) { return !text || IsBlank(std::string_view(*text)); }

    // Splits at every one of the separator characters, keeping empty pieces.
    static std::vector<std::string_view> Split(std::string_view text, std::string_view separators);
};

}  // namespace moxly
