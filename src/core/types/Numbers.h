#pragma once
// The program's numeric rules in one place: every rounding, float-to-int
// store, text parse and number text goes through here so that one seed
// replays the same match on every build.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core::types {

class Numbers {
public:
    // Nearest whole number, halves towards +infinity (2.5 -> 3, -2.5 -> -2).
    // NaN and infinities come back unchanged.
    static double roundHalfUp(double v);

    // A float stored into an integer field: truncated towards zero, wrapped
    // to 32 bits; NaN and infinities give 0.
    static int32_t toInt(double v);
    static uint32_t toUint(double v);

    // An integer sum or product stored into an integer field.
    static int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

    // Remainder with the sign of the dividend (as fmod).
    static double mod(double a, double b);

    // The whole number at the start of the text (leading blanks, an optional
    // sign, decimal digits); nothing when there are no digits. Any number of
    // digits is accepted: the value is accumulated as a float, never overflows.
    static std::optional<double> parseLeadingInt(std::string_view text);
    // The same stored into an integer: 0 when there are no digits.
    static int32_t parseInt(std::string_view text);

    // The decimal number at the start of the text (blanks, sign, digits,
    // fraction, exponent, or "Infinity"); NaN when there is none.
    static double parseFloat(std::string_view text);

    // A whole text read as a number, as loose equality compares a text with
    // a number: blanks around are allowed, the empty text is 0, anything
    // else that is not a number is NaN.
    static double textToNumber(std::string_view text);

    // The shortest text that reads back as the same float: whole numbers
    // without a decimal point, "NaN", "Infinity", "-Infinity", -0 as "0",
    // exponent form from 1e21 up and below 1e-6 ("1e+21", "1e-7").
    static std::string toText(double v);
    static std::string toText(int32_t v) { return std::to_string(v); }
    static std::string toText(int64_t v) { return std::to_string(v); }
    static std::string toText(uint32_t v) { return std::to_string(v); }
};

}  // namespace core::types
