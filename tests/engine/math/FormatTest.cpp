/*
 * Pins the exact strings that Format builds from numbers, booleans and colours. Most tests walk a
 * table of inputs with their expected text and compare whole strings, so a changed digit, sign or
 * letter case fails. The tables lean on ties, signed zeros, tiny values and non-finite input,
 * where rounding and printing tend to go astray. The tests share no state and can run in any
 * order.
 */
#include "engine/math/Format.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Color;
using engine::Format;

// 0.49999999999999994 is the largest double below one half; adding 0.5 and truncating would
// wrongly give 1. 4503599627370495.5 is 2^52 - 0.5, the last double that still has a half.
// Negative values that round to zero lose their minus sign.
TEST(Format, F0RoundsHalfAwayFromZero) {
    struct Case {
        double value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.5, "1"},     {1.5, "2"},        {2.5, "3"},      {12.5, "13"},    {37.6, "38"},
        {-2.5, "-3"},   {-0.5, "-1"},      {-0.4, "0"},     {-0.0, "0"},     {0.0, "0"},
        {0.4, "0"},     {0.49999999999999994, "0"},         {-1234.5, "-1235"}, {1234567.5, "1234568"},
        {37.6f, "38"},  {0.75f * 100.0f, "75"},             {1e15 + 0.5, "1000000000000001"}, {99.5, "100"},
        {-37.4, "-37"}, {4503599627370495.5, "4503599627370496"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::F0(c.value), c.expected) << c.value;
}

// A negative count of decimals acts as zero, so 7.0 with -2 gives "7".
TEST(Format, FixedRoundsTheStoredValueHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"}, {0.25, 1, "0.3"},     {0.375, 2, "0.38"},
        {3.14159, 3, "3.142"}, {2.5, 0, "3"},       {-0.001, 2, "0.00"},  {1.5, 3, "1.500"},
        // 0.35 and 1.005 are stored a little below the half, so they round down.
        {0.35, 1, "0.3"},    {1.005, 2, "1.00"},   {7.0, -2, "7"},       {1e-300, 4, "0.0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::Fixed(c.value, c.decimals), c.expected) << c.value;
}

TEST(Format, NonFiniteValuesHaveReadableTexts) {
    EXPECT_EQ(Format::F0(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(Format::F0(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(Format::Fixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
    // 1e300 has 301 digits before the point, so the text is written in full, with no exponent and
    // no cut.
    EXPECT_EQ(Format::F0(1e300).size(), 301u);
}

// 123456.7f is stored as 123456.703125, yet the seven digits 123456.7 already read back to the
// same float.
TEST(Format, GeneralWritesTheFewestDigitsThatReadBack) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {500, "500"},     {250, "250"},         {37.5f, "37.5"},   {0.1f, "0.1"}, {-12.25f, "-12.25"},
        {0, "0"},         {-0.0f, "0"},         {1e20f, "1E+20"},  {1e-7f, "1E-07"},
        {123456.7f, "123456.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format::General(c.value), c.text) << c.value;
    EXPECT_EQ(Format::General(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(Format, BoolIsCapitalised) {
    EXPECT_EQ(Format::Bool(true), "True");
    EXPECT_EQ(Format::Bool(false), "False");
}

// Channels are clamped to 0..1, scaled by 255 and rounded: 0.25 gives 63.75, then 64, then 40. NaN
// becomes 00 and alpha is left out.
TEST(Format, HexColorIsSixUpperCaseDigits) {
    struct Case {
        Color color;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0, 1}, "FF0000"},
        {{0.2f, 0.4f, 0.6f, 0.5f}, "336699"},
        {{0.5f, 0.25f, 1, 0}, "8040FF"},
        {{0, 0, 0, 1}, "000000"},
        {{2, -1, std::numeric_limits<float>::quiet_NaN(), 1}, "FF0000"},
        {{0.9f, 0.05f, 0.675f, 1}, "E60DAC"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::HexColor(c.color), c.expected);
}
