/*
 * Holds the text rules of the dialogue format: cutting at separators, recognising blank text and
 * parsing numbers. Both number parsers trim ASCII white space and check the whole form before the
 * range, so std::invalid_argument means a wrong form and std::out_of_range a proper number that
 * does not fit. Their messages quote the text as passed in, untrimmed.
 */
#include "moxly/data/ZDialogueSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace moxly {

namespace {

// The ASCII white space that invariant number parsing skips.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimNumberSpace(std::string_view t) {
    while (!t.empty() && IsNumberSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsNumberSpace(t.back())) t.remove_suffix(1);
    return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quote(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q.push_back('"');
    q.append(text);
    q.push_back('"');
    return q;
}

// Decodes one UTF-8 code point at t[i]; advances i. Invalid bytes read as themselves.
char32_t NextCodePoint(std::string_view t, std::size_t& i) {
    auto b = static_cast<unsigned char>(t[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, is read as a single
    // byte. Every path advances i, so the loop in IsBlank ends.
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= t.size()) {
        ++i;
        return b;
    }
    // Keeps the payload bits of the lead byte. The bytes E3 80 80 start as 3, become 0xC0 and end
    // as 0x3000, the ideographic space.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The zero-width space 0x200B is not in the set, so text made of it is not blank.
bool IsUnicodeSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::int32_t ZDialogueSyntax::ParseInt32(std::string_view text) {
    std::string_view t = TrimNumberSpace(text);
    bool negative = false;
    // One sign may stand directly before the digits: " -7 " gives -7, while "- 7" throws.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // The form first: "99999999999x" is no integer at all rather than one out of range.
    if (t.empty() || !std::all_of(t.begin(), t.end(), IsDigit)) throw std::invalid_argument(Quote(text) + " is not an integer");
    std::int64_t value = 0;
    for (char c : t) {
        value = value * 10 + (c - '0');
        // The limit is 2147483648, one above the maximum, because that magnitude is valid with a
        // minus sign. Checking after each digit also keeps the 64-bit value from overflowing on
        // long text.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            throw std::out_of_range(Quote(text) + " does not fit a 32-bit integer");
        }
    }
    if (negative) value = -value;
    // Only +2147483648 can still fail here; with a minus sign it is the smallest 32-bit value.
    if (value > std::numeric_limits<std::int32_t>::max()) throw std::out_of_range(Quote(text) + " does not fit a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

double ZDialogueSyntax::ParseNumber(std::string_view text) {
    std::string_view t = TrimNumberSpace(text);
    std::string_view body = t;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // Only digits, one point and an exponent: from_chars alone would also take "inf" and "nan".
    std::size_t i = 0;
    // Counts the digits on both sides of the point together, so "5." and ".5" pass but "." alone
    // does not.
    std::size_t digits = 0;
    while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
    }
    bool ok = digits > 0;
    if (ok && i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < body.size() && IsDigit(body[i])) ++i, ++expDigits;
        // "2e-3" passes, "2e" does not.
        ok = expDigits > 0;
    }
    if (!ok || i != body.size()) throw std::invalid_argument(Quote(text) + " is not a number");
    // from_chars refuses a leading plus, so it is cut off. The form check has shown that t is not
    // empty, as front requires.
    std::string_view parse = t.front() == '+' ? t.substr(1) : t;
    double value = 0;
    auto [end, ec] = std::from_chars(parse.data(), parse.data() + parse.size(), value);
    // Reached by well-formed text whose magnitude a double cannot hold, such as "1e999".
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) throw std::out_of_range(Quote(text) + " is out of range");
    if (ec != std::errc() || end != parse.data() + parse.size()) throw std::invalid_argument(Quote(text) + " is not a number");
    return value;
}

bool ZDialogueSyntax::IsBlank(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsUnicodeSpace(NextCodePoint(text, i))) return false;
    }
    return true;
}

// Each character of `separators` cuts by itself, and neighbours give empty parts: "a,,b" yields
// "a", "" and "b". The parts are views into the text, which must outlive them.
std::vector<std::string_view> ZDialogueSyntax::Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (separators.find(text[i]) != std::string_view::npos) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so callers may read the first part without a check.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace moxly
