/*
 * Checks three kinds of text handling in StringUtils: padding numbers with zeros, turning text
 * into a list of 16-bit character codes and back, and replacing the characters that records treat
 * specially. Each is driven by small tables or direct comparisons.
 */
#include "core/utils/StringUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using core::utils::StringUtils;

TEST(StringUtils, FixValue) {
    // The fraction is cut towards zero and the minus counts towards the width: -5 in width 3 is
    // "-05". A number longer than the width is not shortened.
    struct Case {
        double n;
        int width;
        const char* text;
    } cases[] = {
        {5, 3, "005"},   {-5, 3, "-05"},  {2.7, 2, "02"}, {1234, 2, "1234"}, {0, 0, "0"},
        {-2.7, 1, "-2"}, {-0.0, 2, "00"}, {7, -1, "7"},   {-12, 2, "-12"},   {99999, 6, "099999"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::fixValue(c.n, c.width), c.text) << c.n << "," << c.width;
}

TEST(StringUtils, EncodeAndDecodeCharacterCodes) {
    struct Case {
        const char* text;
        const char* codes;
    } cases[] = {
        {"abc", "97|98|99"},
        {"", ""},
        {"a|b", "97|124|98"},
        {"\xC3\xA9", "233"},                   // é
        {"\xE2\x82\xAC", "8364"},              // €
        {"\xF0\x9F\x98\x80", "55357|56832"},   // an emoji: two code units
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::encodeTextInInt(c.text), c.codes) << c.text;
        EXPECT_EQ(StringUtils::decodeIntToText(c.codes), c.text) << c.codes;
    }
}

TEST(StringUtils, DecodeSkipsEmptyPiecesAndReadsLeadingDigits) {
    // 65601 is 65536 + 65, so it wraps to "A". A piece without digits reads as code 0, and the
    // expected text is a std::string because it may hold that NUL byte.
    struct Case {
        const char* codes;
        std::string text;
    } cases[] = {
        {"||97||98|", "ab"},
        {" 97x|98", "ab"},
        {"x", std::string(1, '\0')},
        {"65601", "A"},           // wraps to 16 bits
        {"55357", "\xEF\xBF\xBD"}, // a lone surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::decodeIntToText(c.codes), c.text) << c.codes;
    // Damaged UTF-8 encodes as the replacement character.
    EXPECT_EQ(StringUtils::encodeTextInInt("a\xFF"), "97|65533");
}

TEST(StringUtils, SafeTextReplacesRecordCharacters) {
    // The space is the one character of the record escape table missing here, and it stays as it
    // is.
    EXPECT_EQ(StringUtils::safeText("%\"\r\n[]{}()!?@#$^&*-=/\\><,.;:"), std::string(28, '_'));
    EXPECT_EQ(StringUtils::safeText("Ann Lee_1 'x' +~"), "Ann Lee_1 'x' +~");
    EXPECT_EQ(StringUtils::safeText("a.b c"), "a_b c");
    EXPECT_EQ(StringUtils::safeText("\xC3\xA9t\xC3\xA9!"), "\xC3\xA9t\xC3\xA9_");
}

}  // namespace
