/*
 * Turns numbers into text and back without the locale, and narrows doubles with every out-of-range
 * case decided beforehand. Both output forms share one path: ShortestDigits takes digits and a
 * decimal exponent from std::to_chars, Compose chooses fixed or scientific notation by a Style,
 * and Fixed places the point. NaN and infinity are dealt with before Compose, by an exception in
 * the round-trip form and by name in the invariant one. ParseDecimal goes the other way: it checks
 * the grammar itself and leaves the value to std::from_chars. No state is kept between calls.
 */
#include "engine/json/JsonNumber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// The range '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits and exponent of the shortest round-trip scientific form ("1.2345e+20" -> "12345", 20).
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    // The shortest scientific form of a double needs at most 24 characters, so 64 leave room and
    // res.ec is not consulted.
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    // The sign is dropped here and put back by Compose, so the digits stay purely numeric.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const auto e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    exponent = 0;
    // std::from_chars accepts '-' but not '+', so a plus sign is stepped over: "e+20" gives 20,
    // "e-05" gives -5.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
}

// Places the digits d1 d2 ... (value d1.d2... x 10^exponent) in fixed notation.
std::string Fixed(const std::string& digits, int exponent) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        // Digits "12" with exponent -3 give "0." + "00" + "12", which is 0.0012.
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    } else if (exponent + 1 >= n) {
        // The digits end before the units place, so zeros fill up: "12" with exponent 3 becomes
        // "1200".
        out = digits;
        out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
        // The point falls inside the digits: "12345" with exponent 1 becomes "12.345".
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

// The two text forms differ only in where scientific notation starts and how it looks.
struct Style {
    int fixedFrom, fixedTo;  // exponents written in fixed notation: [fixedFrom, fixedTo)
    bool alwaysPoint;        // "1.0" rather than "1"
    char e;                  // exponent letter
    std::size_t expDigits;   // at least this many exponent digits
};

// 1e16 is still written in fixed notation, 1e17 becomes "1.0e+17".
constexpr Style RoundTrip{-5, 17, true, 'e', 1};
// 0.0001 stays fixed and 0.00001 becomes "1E-05"; 1e14 is written out and 1e15 becomes "1E+15".
constexpr Style Invariant{-4, 15, false, 'E', 2};

template <class F>
std::string Compose(F value, const Style& style) {
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    std::string out;
    // Negative zero loses its sign, so -0.0 is written like 0.0.
    if (std::signbit(value) && value != 0) out.push_back('-');
    if (exponent >= style.fixedFrom && exponent < style.fixedTo) {
        out.append(Fixed(digits, exponent));
        if (style.alwaysPoint && out.find('.') == std::string::npos) out.append(".0");
        return out;
    }
    out.push_back(digits[0]);
    if (digits.size() > 1 || style.alwaysPoint) out.push_back('.');
    if (digits.size() > 1) out.append(digits, 1);
    else if (style.alwaysPoint) out.push_back('0');
    out.push_back(style.e);
    out.push_back(exponent < 0 ? '-' : '+');
    const std::string expText = std::to_string(std::abs(exponent));
    // Pads with leading zeros: exponent -5 with two digits required gives "05".
    if (expText.size() < style.expDigits) out.append(style.expDigits - expText.size(), '0');
    out.append(expText);
    return out;
}

// F stays float down to std::to_chars, so 0.8f gives "0.8"; widened to double first it would give
// "0.800000011920929".
template <class F>
std::string FormatRoundTrip(F value) {
    if (!std::isfinite(value)) throw std::domain_error("JSON has no representation for NaN or infinity");
    return Compose(value, RoundTrip);
}

template <class F>
std::string InvariantText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    return Compose(value, Invariant);
}

}  // namespace

// On false, out keeps its old value, because it is assigned only after the whole text has passed.
bool JsonNumber::ParseDecimal(std::string_view text, double& out) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed here because std::from_chars refuses a leading '+'; the number proper
    // starts at body.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t body = i;
    // Decimal position of the leading significant digit, to tell overflow from underflow.
    long long magnitude = 0;
    // The value is 0.d1d2... x 10^magnitude: "123.4" gives 3, "0.001" gives -2.
    bool seenNonZero = false;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        if (s[i] != '0') seenNonZero = true;
        if (seenNonZero) ++magnitude;
        ++intDigits;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            if (!seenNonZero) {
                if (s[i] != '0') seenNonZero = true;
                else --magnitude;
            }
            ++fracDigits;
            ++i;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "." and an empty text do
    // not.
    if (intDigits + fracDigits == 0) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (i >= s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i])) {
            // Further digits are skipped once the exponent reaches 1e9, which keeps it below 1e10
            // and stops long long from overflowing.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    double value = 0;
    const auto res = std::from_chars(s.data() + body, s.data() + s.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // std::from_chars reports overflow and underflow with the same code. "1e400" has 1 + 400 >
        // 0 and becomes infinity, "1e-400" has 1 - 400 and becomes zero.
        value = seenNonZero && magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

std::int32_t JsonNumber::SaturateToInt32(double value) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (t <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

float JsonNumber::NarrowToFloat(double value) {
    // Converting a double beyond float range is undefined, so both sides are tested first. NaN
    // fails both tests and passes through the cast.
    constexpr double max = std::numeric_limits<float>::max();
    if (value > max) return std::numeric_limits<float>::infinity();
    if (value < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string JsonNumber::FormatFloat(float value) { return FormatRoundTrip(value); }

std::string JsonNumber::FormatDouble(double value) { return FormatRoundTrip(value); }

std::string JsonNumber::FormatInvariant(double value) { return InvariantText(value); }

std::string JsonNumber::FormatInvariantFloat(float value) { return InvariantText(value); }

}  // namespace engine
