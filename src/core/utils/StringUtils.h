#pragma once
// Text functions.

#include <string>
#include <string_view>

namespace core::utils {

class StringUtils {
public:
    // The whole part of the number's magnitude, filled with leading zeros to
    // the width; a negative number gets a leading "-" that takes one place
    // of the width. A longer number is not cut: (5, 3) "005", (-5, 3) "-05".
    static std::string fixValue(double number, int width);
    // The text's character codes (UTF-16 code units) in decimal, joined by
    // "|": "abc" gives "97|98|99".
    static std::string encodeTextInInt(std::string_view text);
    // The reverse: each non-empty piece between bars, read as a whole number
    // (none gives 0), becomes the character of that code.
    static std::string decodeIntToText(std::string_view text);
    // The text with each character that records escape (but the space)
    // replaced by "_".
    static std::string safeText(std::string_view text);
};

}  // namespace core::utils
