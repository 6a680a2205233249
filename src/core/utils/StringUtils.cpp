#include "core/utils/StringUtils.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/types/Numbers.h"

namespace core::utils {

using core::types::Numbers;

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Next code point of UTF-8 text; a damaged sequence gives U+FFFD and skips
// one byte.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return REPLACEMENT;
    }
    char32_t cp = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
        ++i;
        return REPLACEMENT;
    }
    i += len;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHigh(uint32_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLow(uint32_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

std::string StringUtils::fixValue(double number, int width) {
    std::string out;
    if (number < 0) {
        out = "-";
        --width;
    }
    std::string digits = Numbers::toText(std::floor(std::fabs(number)));
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    return out + digits;
}

std::string StringUtils::encodeTextInInt(std::string_view text) {
    std::string out;
    auto put = [&](uint32_t unit) {
        if (!out.empty()) out += '|';
        out += std::to_string(unit);
    };
    for (size_t i = 0; i < text.size();) {
        char32_t cp = nextCodePoint(text, i);
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::string StringUtils::decodeIntToText(std::string_view text) {
    std::vector<uint32_t> units;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        std::string_view piece = text.substr(start, bar - start);
        if (!piece.empty()) units.push_back(static_cast<uint32_t>(Numbers::parseInt(piece)) & 0xFFFF);
        start = bar + 1;
    }
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (isHigh(u) && i + 1 < units.size() && isLow(units[i + 1])) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            appendUtf8(out, REPLACEMENT);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string StringUtils::safeText(std::string_view text) {
    static constexpr std::string_view unsafe = "%\"\r\n[]{}()!?@#$^&*-=/\\><,.;:";
    std::string out(text);
    for (char& c : out)
        if (unsafe.find(c) != std::string_view::npos) c = '_';
    return out;
}

}  // namespace core::utils
