/*
 * Runs UTF-8 text, whole and in pieces, through the decoder and the UTF-16 conversions and
 * compares the exact bytes. The caller owns the tail that carries an unfinished character from one
 * decodeStream call to the next, so one stream must keep passing the same string. Malformed bytes
 * and surrogates without a partner come out as U+FFFD.
 */
#include "core/utils/Utf8.h"

#include <gtest/gtest.h>

namespace {

using core::utils::Utf8;

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, StreamDecodingHoldsBackACharacterCutBetweenPieces) {
    // "aé😀b" cut at every byte boundary into two pieces.
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80" "b";
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::string tail;
        const std::string first = Utf8::decodeStream(tail, text.substr(0, cut));
        // The longest character takes four bytes, so at most three can wait for the rest.
        EXPECT_LE(tail.size(), 3u);
        const std::string second = Utf8::decodeStream(tail, text.substr(cut));
        EXPECT_EQ(first + second, text);
        EXPECT_TRUE(tail.empty());
    }
    // One byte at a time.
    std::string tail, all;
    for (char c : text) all += Utf8::decodeStream(tail, std::string(1, c));
    EXPECT_EQ(all, text);
}

TEST(Utf8, ReplacesMalformedBytesInsteadOfPassingThemOn) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\xFF" "b", "a" + kBad + "b"},
        {"\xC0\xAF", kBad + kBad},                   // overlong
        {"\xED\xA0\x80", kBad + kBad + kBad},        // a surrogate
        {"\xC3" "a", kBad + "a"},                    // lead without its follower
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},  // above U+10FFFF
        {"ok \xE2\x82\xAC", "ok \xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        std::string tail;
        EXPECT_EQ(Utf8::decodeStream(tail, c.in), c.out);
        EXPECT_EQ(Utf8::sanitize(c.in), c.out);
    }
    // A cut-off character at the very end of a whole text.
    EXPECT_EQ(Utf8::sanitize("x\xE2\x82"), "x" + kBad);
}

TEST(Utf8, ConvertsToAndFromSixteenBitCodes) {
    const std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(Utf8::toUtf16(text), (std::u16string{u'a', 0xE9, 0x65E5, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8::fromUtf16(Utf8::toUtf16(text)), text);
    EXPECT_EQ(Utf8::fromUtf16(std::u16string{0xDE00, u'a', 0xD83D}), kBad + "a" + kBad);
}

}  // namespace
