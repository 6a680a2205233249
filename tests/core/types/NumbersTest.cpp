/*
 * Pins how doubles are printed, rounded, narrowed to 32 bits and read back from text. The cases
 * sit at the edges where a plain cast, library call or sum with 0.5 would give another answer:
 * signed zero, NaN, infinities, values past the 32-bit range and half-way ties. Each test runs a
 * table of inputs through one function or a group of related ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/types/Numbers.h"

using core::types::Numbers;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Same value, NaN matching NaN and -0 told from 0.
::testing::AssertionResult sameNumber(double got, double expected) {
    // NaN compares unequal to itself, and == treats 0 and -0 as equal, so both need a check of
    // their own.
    bool same = std::isnan(expected)
                    ? std::isnan(got)
                    : got == expected && std::signbit(got) == std::signbit(expected);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", expected " << expected;
}
}  // namespace

// Plain digits are used from 1e-6 up to just below 1e21, and an exponent outside that span. The
// text has just enough digits to read back as the same double, so 0.1 + 0.2 needs 17 of them.
// 9007199254740993 has no double of its own, and the literal is already 9007199254740992 before
// printing.
TEST(Numbers, NumberTextIsShortestRoundTrip) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {-1e21, "-1e+21"},
        {1e20, "100000000000000000000"},
        {999999999999999900000.0, "999999999999999900000"},
        {1.2345e21, "1.2345e+21"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {1e-6, "0.000001"},
        {1.25e-6, "0.00000125"},
        {123.456, "123.456"},
        {2147483648.0, "2147483648"},
        {-2147483649.0, "-2147483649"},
        {9007199254740993.0, "9007199254740992"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {1.5e300, "1.5e+300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers::toText(c.v), c.text) << c.text;
        // and reads back to the same value (-0 reads back as 0)
        if (std::isfinite(c.v)) {
            EXPECT_EQ(Numbers::textToNumber(c.text), c.v == 0 ? 0 : c.v) << c.text;
        }
    }
}

// Ties go towards positive infinity, so -2.5 gives -2. Adding 0.5 and taking the floor would fail
// two rows: 0.49999999999999994 + 0.5 rounds to 1, and 4503599627370497 + 0.5 rounds to the next
// even integer. The sign of zero counts too: -0.5 gives 0, but -0 stays -0.
TEST(Numbers, RoundHalfUp) {
    struct Case {
        double v, rounded;
    } cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {-0.5, 0},
        {-1.5, -1},
        {0.49999999999999994, 0},
        {1.4999999999999998, 1},
        {4503599627370497.0, 4503599627370497.0},
        {-0.0, -0.0},
        {kInf, kInf},
        {-kInf, -kInf},
        {kNaN, kNaN},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameNumber(Numbers::roundHalfUp(c.v), c.rounded)) << c.v;
}

// The fraction is cut towards zero, then the value is taken modulo 2^32 and read as signed. So
// 4294967297 is 2^32 + 1 and stores 1, while 2147483648 lands on INT32_MIN. NaN and the infinities
// store 0.
TEST(Numbers, IntegerStoresTruncateAndWrap) {
    struct Case {
        double v;
        int32_t stored;
    } cases[] = {
        {-2.9, -2},
        {2.9, 2},
        {-0.0, 0},
        {2147483647.0, 2147483647},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, 2147483647},
        {4294967296.0, 0},
        {4294967297.0, 1},
        {-4294967297.5, -1},
        {1e21, -559939584},
        {kNaN, 0},
        {kInf, 0},
        {-kInf, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Numbers::toInt(c.v), c.stored) << c.v;
    EXPECT_EQ(Numbers::toUint(-1), 4294967295u);
    EXPECT_EQ(Numbers::wrap(int64_t(INT32_MAX) + 1), INT32_MIN);
    // (2^31 - 1)^2 is 2^62 - 2^32 + 1, and just the 1 is left in the low 32 bits.
    EXPECT_EQ(Numbers::wrap(int64_t(INT32_MAX) * INT32_MAX), 1);
    // The remainder takes the sign of the dividend, not of the divisor.
    EXPECT_EQ(Numbers::mod(-7, 3), -1);
    EXPECT_EQ(Numbers::mod(7, -3), 1);
}

// The three parsers differ in how they treat what follows the number. For " 3.5e2x" parseInt stops
// at the point and gives 3, parseFloat stops at the x and gives 350, and textToNumber rejects the
// whole text. Blank text is 0 for textToNumber but NaN for parseFloat. Integers past 32 bits wrap
// as in toInt.
TEST(Numbers, TextParses) {
    struct Case {
        const char* text;
        int32_t asInt;    // parseInt: leading digits, else 0
        double asFloat;   // parseFloat: leading decimal number, else NaN
        double asNumber;  // textToNumber: the whole text, else NaN
    } cases[] = {
        {"  -42abc", -42, -42, kNaN},
        {"abc", 0, kNaN, kNaN},
        {"+7", 7, 7, 7},
        {"-", 0, kNaN, kNaN},
        {"", 0, kNaN, 0},
        {"  ", 0, kNaN, 0},
        {" 12 ", 12, 12, 12},
        {"3.9", 3, 3.9, 3.9},
        {" 3.5e2x", 3, 350, kNaN},
        {"1e", 1, 1, kNaN},
        {".5", 0, 0.5, 0.5},
        {"-0", 0, -0.0, -0.0},
        {"0x1A", 0, 0, kNaN},
        {"2147483648", INT32_MIN, 2147483648.0, 2147483648.0},
        {"4294967297", 1, 4294967297.0, 4294967297.0},
        {"Infinity", 0, kInf, kInf},
        {"-Infinity", 0, -kInf, -kInf},
        {"1e400", 1, kInf, kInf},
        {"NaN", 0, kNaN, kNaN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers::parseInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_TRUE(sameNumber(Numbers::parseFloat(c.text), c.asFloat)) << '"' << c.text << '"';
        EXPECT_TRUE(sameNumber(Numbers::textToNumber(c.text), c.asNumber)) << '"' << c.text << '"';
    }
    // The digits are returned as a double before any wrapping, and an empty optional tells "no
    // digits" apart from a real 0.
    EXPECT_EQ(*Numbers::parseLeadingInt("99999999999999999999999"), 1e23);
    EXPECT_FALSE(Numbers::parseLeadingInt("x1").has_value());
}
