#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Locale-independent number text, and the narrowing conversions that C++ would leave undefined.
class JsonNumber {
public:
    // A decimal number: optional sign, digits with an optional decimal point, optional exponent,
    // white space around it ignored. No hex, no "NaN" or "Infinity", no thousands separators.
    // Magnitudes beyond double range give +-infinity, tiny ones zero.
    static bool ParseDecimal(std::string_view text, double& out);

    // Truncated toward zero; saturates at the int32 limits; NaN gives 0.
    static std::int32_t SaturateToInt32(double value);
    // Nearest float; beyond float range +-infinity, NaN stays NaN.
    static float NarrowToFloat(double value);

    // The shortest text that reads back as the same float / double, always with a decimal point
    // ("0.8", "1.0", "1.0e+20"). Throws std::domain_error for NaN and infinities (JSON has none).
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);

    // How a number reads as text to the game: integers in decimal ("10001"), other values in the
    // shortest round-trip form, scientific from 1E+15 up and from 1E-05 down ("1.5", "1E+20", "1E-05").
    static std::string FormatInvariant(double value);
    // The same for a float, from its own shortest digits (0.8f gives "0.8").
    static std::string FormatInvariantFloat(float value);
};

}  // namespace engine
