/*
 * Pads numbers and converts between texts and lists of character codes, each function working on
 * its arguments alone. The code conversions go through UTF-16, so a character beyond U+FFFF
 * becomes two numbers, and both are needed, in order, to get it back.
 */
#include "core/utils/StringUtils.h"

#include <cmath>
#include <cstdint>

#include "core/types/Numbers.h"
#include "core/utils/Utf8.h"

namespace core::utils {

using core::types::Numbers;

std::string StringUtils::fixValue(double number, int width) {
    std::string out;
    if (number < 0) {
        out = "-";
        --width;
    }
    std::string digits = Numbers::toText(std::floor(std::fabs(number)));
    // The size is compared as an int because width may be zero or negative here; as an unsigned
    // value, a negative width would ask for an enormous padding.
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    return out + digits;
}

std::string StringUtils::encodeTextInInt(std::string_view text) {
    std::string out;
    for (char16_t unit : Utf8::toUtf16(text)) {
        if (!out.empty()) out += '|';
        out += std::to_string(static_cast<unsigned>(unit));
    }
    return out;
}

std::string StringUtils::decodeIntToText(std::string_view text) {
    std::u16string units;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        // With no bar left the piece runs to the end, and start then goes one past the size, which
        // ends the loop.
        if (bar == std::string_view::npos) bar = text.size();
        std::string_view piece = text.substr(start, bar - start);
        if (!piece.empty()) units += static_cast<char16_t>(static_cast<uint32_t>(Numbers::parseInt(piece)) & 0xFFFF);
        start = bar + 1;
    }
    return Utf8::fromUtf16(units);
}

std::string StringUtils::safeText(std::string_view text) {
    static constexpr std::string_view unsafe = "%\"\r\n[]{}()!?@#$^&*-=/\\><,.;:";
    std::string out(text);
    for (char& c : out)
        if (unsafe.find(c) != std::string_view::npos) c = '_';
    return out;
}

}  // namespace core::utils
