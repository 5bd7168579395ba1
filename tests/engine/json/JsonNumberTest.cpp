/*
 * Checks both directions of number conversion: decimal text to double, double to narrower types,
 * and numbers back to text in two styles. FormatFloat and FormatDouble keep a decimal point and
 * refuse NaN and infinity; the invariant style writes 3 without a point and uses a capital E. The
 * random loop ties ParseDecimal and FormatFloat together by requiring that written text reads back
 * as the same float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/JsonNumber.h"

using engine::JsonNumber;

TEST(JsonNumber, ParseDecimal) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks around a number are allowed, inside it not. An exponent too large isn't a failure: it
    // gives HUGE_VAL, or 0 when the digits are all zero, and one too small gives 0.
    const std::vector<Case> cases = {
        {"0", true, 0},         {"-0.5", true, -0.5},    {"+3", true, 3},       {" \t12\r\n", true, 12},
        {"1.", true, 1},        {".25", true, 0.25},     {"1e3", true, 1000},   {"1E+3", true, 1000},
        {"2.5e-1", true, 0.25}, {"", false, 0},          {" ", false, 0},       {".", false, 0},
        {"-", false, 0},        {"1e", false, 0},        {"e3", false, 0},      {"1 2", false, 0},
        {"1,5", false, 0},      {"0x1A", false, 0},      {"nan", false, 0},     {"inf", false, 0},
        {"--1", false, 0},      {"1.2.3", false, 0},     {"1e999999999999999999", true, HUGE_VAL},
        {"0.000e999999", true, 0},                       {"1e-999999", true, 0},
        {"12345678901234567890123", true, 1.2345678901234568e22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_EQ(JsonNumber::ParseDecimal(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(JsonNumber, NarrowingSaturates) {
    EXPECT_EQ(JsonNumber::SaturateToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(JsonNumber::SaturateToInt32(2147483648.0), 2147483647);
    // The fraction is cut off first, so -2147483648.9 becomes the lowest int. That is written as
    // -2147483647 - 1 because 2147483648 doesn't fit an int.
    EXPECT_EQ(JsonNumber::SaturateToInt32(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(JsonNumber::SaturateToInt32(-1e300), -2147483647 - 1);
    EXPECT_EQ(JsonNumber::SaturateToInt32(std::nan("")), 0);
    EXPECT_EQ(JsonNumber::SaturateToInt32(-0.99), 0);
    EXPECT_EQ(JsonNumber::NarrowToFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(JsonNumber::NarrowToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(JsonNumber::NarrowToFloat(0.5), 0.5f);
}

TEST(JsonNumber, FloatsInShortestRoundTripFormWithDecimalPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // The sign of -0.0 is dropped. Small values stay in plain digits at 1e-5 but take an exponent
    // at 1e-7, with .0 kept in the mantissa.
    const std::vector<Case> cases = {
        {0.8f, "0.8"},  {1.0f, "1.0"},    {0.0f, "0.0"},        {-0.0f, "0.0"},        {0.5f, "0.5"},
        {-2.25f, "-2.25"}, {100.0f, "100.0"}, {0.1f, "0.1"},    {1e-5f, "0.00001"},    {1e-7f, "1.0e-7"},
        {1e20f, "1.0e+20"}, {16777216.0f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"},
        {0.33333334f, "0.33333334"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNumber::FormatFloat(c.value), c.text);
    EXPECT_EQ(JsonNumber::FormatDouble(0.1), "0.1");
    EXPECT_EQ(JsonNumber::FormatDouble(2.0), "2.0");
    EXPECT_THROW(JsonNumber::FormatFloat(std::numeric_limits<float>::quiet_NaN()), std::domain_error);
    EXPECT_THROW(JsonNumber::FormatDouble(-std::numeric_limits<double>::infinity()), std::domain_error);

    // Every written float reads back as the same float, with at most 9 significant digits.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over the whole exponent range, and the fixed seed gives the
        // same ones on each run.
        std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN and infinity would make FormatFloat throw.
        if (!std::isfinite(f)) continue;
        const std::string text = JsonNumber::FormatFloat(f);
        double back = 0;
        ASSERT_TRUE(JsonNumber::ParseDecimal(text, back)) << text;
        // A -0.0 written as 0.0 still passes, since the two compare equal.
        ASSERT_EQ(static_cast<float>(back), f) << text;
        std::string mantissa;
        for (char ch : text.substr(0, text.find('e')))
            if (ch >= '0' && ch <= '9') mantissa += ch;
        // Zeros at either end aren't significant: 0.00001 leaves 000001, where first and last are
        // both 5, so one digit counts.
        const auto first = mantissa.find_first_not_of('0');
        const auto last = mantissa.find_last_not_of('0');
        const std::size_t digits = first == std::string::npos ? 0 : last - first + 1;
        ASSERT_LE(digits, 9u) << text;
    }
}

TEST(JsonNumber, InvariantTextOfNumbers) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain digits run up to 1e14 and down to 0.0001; 1e15 and 0.00001 switch to an exponent of at
    // least two digits.
    const std::vector<Case> cases = {
        {10001, "10001"}, {0, "0"},          {-7.9, "-7.9"},       {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {1e14, "100000000000000"}, {1e15, "1E+15"}, {1.5e300, "1.5E+300"}, {0.1, "0.1"},
        {123456.789, "123456.789"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNumber::FormatInvariant(c.value), c.text);
    EXPECT_EQ(JsonNumber::FormatInvariantFloat(0.8f), "0.8");
    EXPECT_EQ(JsonNumber::FormatInvariantFloat(-1e20f), "-1E+20");
    EXPECT_EQ(JsonNumber::FormatInvariantFloat(3.0f), "3");
}
