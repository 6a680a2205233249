#include "core/types/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using core::types::Numbers;

TEST(Numbers, NumberTextIsShortestRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},          {-0.0, "0"},        {1, "1"},         {-2.5, "-2.5"},
        {0.1, "0.1"},      {1e21, "1e+21"},    {1e20, "100000000000000000000"},
        {1e-7, "1e-7"},    {1e-6, "0.000001"}, {123.456, "123.456"},
        {2147483648.0, "2147483648"},          {std::nan(""), "NaN"},
        {inf, "Infinity"}, {-inf, "-Infinity"}, {1.5e300, "1.5e+300"},
    };
    for (const auto& c : cases) EXPECT_EQ(Numbers::toText(c.v), c.text) << c.text;
}

TEST(Numbers, RoundingAndIntegerStores) {
    EXPECT_EQ(Numbers::roundHalfUp(2.5), 3);
    EXPECT_EQ(Numbers::roundHalfUp(-2.5), -2);
    EXPECT_EQ(Numbers::roundHalfUp(0.49999999999999994), 0);
    EXPECT_EQ(Numbers::toInt(std::nan("")), 0);
    EXPECT_EQ(Numbers::toInt(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(Numbers::toInt(-2.9), -2);
    EXPECT_EQ(Numbers::toInt(2147483648.0), -2147483648);
    EXPECT_EQ(Numbers::toInt(4294967297.0), 1);
    EXPECT_EQ(Numbers::wrap(int64_t(2147483647) + 1), -2147483648);
    EXPECT_EQ(Numbers::mod(-7, 3), -1);
}

TEST(Numbers, LeadingDigitParse) {
    EXPECT_EQ(Numbers::parseInt("  -42abc"), -42);
    EXPECT_EQ(Numbers::parseInt("abc"), 0);
    EXPECT_EQ(Numbers::parseInt("+7"), 7);
    EXPECT_FALSE(Numbers::parseLeadingInt("-").has_value());
    EXPECT_EQ(*Numbers::parseLeadingInt("99999999999999999999999"), 1e23);
    EXPECT_EQ(Numbers::parseFloat(" 3.5e2x"), 350);
    EXPECT_TRUE(std::isnan(Numbers::parseFloat("x1")));
    EXPECT_EQ(Numbers::textToNumber(" 12 "), 12);
    EXPECT_EQ(Numbers::textToNumber(""), 0);
    EXPECT_TRUE(std::isnan(Numbers::textToNumber("12a")));
}
