/*
 * Checks which texts the number parser accepts, what it does at the limits of each type, and how
 * non-finite values are written.
 */
#include "sdk/support/QuorNumberText.h"

#include <gtest/gtest.h>

#include <limits>

using QuorUtils::QuorNumberText;

namespace {

struct IntCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Blanks around the number and a single sign are accepted. A value outside 32 bits gives no result
// instead of wrapping or clamping: 2147483647 parses and 2147483648 does not. Fractions and
// exponents are refused even when the value would be whole.
TEST(QuorNumberText, ParseInt32) {
    const IntCase cases[] = {
        {"60", 60},
        {" 30\t", 30},
        {"+7", 7},
        {"-0", 0},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"60.5", std::nullopt},
        {"1E+20", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"True", std::nullopt},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(QuorNumberText::parseInt32(c.text), c.expected) << '"' << c.text << '"';
}

struct FloatCase {
    const char* text;
    std::optional<float> expected;
};

// Too large and too small are treated differently: 1e39 exceeds the float range and gives no
// result, while 1e-50 becomes 0.
TEST(QuorNumberText, ParseFloat) {
    const FloatCase cases[] = {
        {"0.95", 0.95f},    {" -1e-1 ", -0.1f},     {".5", 0.5f},         {"5.", 5.0f},
        {"3", 3.0f},        {"1e39", std::nullopt}, {"1e-50", 0.0f},      {"NaN", std::nullopt},
        {"", std::nullopt}, {"1,5", std::nullopt},  {"1-", std::nullopt}, {"e5", std::nullopt},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(QuorNumberText::parseFloat(c.text), c.expected) << '"' << c.text << '"';
}

// The output "NaN" cannot be read back, since parseFloat refuses that text.
TEST(QuorNumberText, NonFiniteTexts) {
    EXPECT_EQ(QuorNumberText::general(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(QuorNumberText::general(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(QuorNumberText::general(-std::numeric_limits<double>::infinity()), "-Infinity");
}

}  // namespace
