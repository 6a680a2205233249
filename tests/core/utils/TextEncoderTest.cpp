#include "core/utils/TextEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/utils/TraceCapture.h"

namespace {

using core::types::Array;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using core::utils::TextEncoder;

std::vector<int> numbers(const Ref<Array>& a) {
    std::vector<int> out;
    for (const Value& v : a->items) out.push_back(v.toInt());
    return out;
}

Ref<Array> listOf(const std::vector<int>& v) {
    auto a = make<Array>();
    for (int n : v) a->items.emplace_back(static_cast<double>(n));
    return a;
}

struct Vector {
    std::string text;
    std::vector<int> packed;
};

TEST(TextEncoder, PacksTheKnownVectorsAndUnpacksThemBack) {
    const Vector vectors[] = {
        {"abab", {97, 98, 0, 1, 2}},
        {"aaaa", {97, 97, 0, 1, 0}},
        {"banana", {97, 110, 1, 0, 13, 15, 0}},
        {"c", {99, 99, 0}},
        {"\xC3\xA9", {233, 233, 0}},
        {"", {}},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.text);
        const Ref<Array> packed = TextEncoder::encode(v.text);
        EXPECT_EQ(numbers(packed), v.packed);
        EXPECT_EQ(TextEncoder::decode(packed), v.text);
        EXPECT_EQ(packed->length(), 0u) << "decode consumes its list";
    }
}

TEST(TextEncoder, RoundTripsLongerTextsWithRepeatsAndCharactersBeyondSixteenBits) {
    const std::string texts[] = {
        "TOBEORNOTTOBEORTOBEORNOT",
        std::string(500, 'z'),
        "\xF0\x9F\x98\x80 smile \xF0\x9F\x98\x80 smile \xF0\x9F\x98\x80",
        "k\xC3\xB6nig k\xC3\xB6nigin \xE6\x97\xA5\xE6\x9C\xAC",
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(TextEncoder::decode(TextEncoder::encode(t)), t);
    }
}

TEST(TextEncoder, DecodesListsThatNoTextPacksToAsTheEmptyTextAndConsumesThem) {
    const std::vector<int> bad[] = {
        {97},                  // no range end
        {97, 98},              // no index
        {98, 97, 0},           // range upside down
        {-1, 97, 0},           // code below 0
        {0, 70000, 0},         // code above 16 bits
        {97, 98, 2},           // first index outside the starting dictionary
        {97, 98, 0, -1},       // negative index
        {97, 98, 0, 9},        // index past the dictionary (it gave "aaa")
        {97, 98, 0, 1, 5},     // index past the dictionary, later
    };
    for (const auto& b : bad) {
        testing_support::TraceCapture trace;
        const Ref<Array> list = listOf(b);
        EXPECT_EQ(TextEncoder::decode(list), "");
        EXPECT_EQ(list->length(), 0u);
        EXPECT_EQ(trace.count("TextEncoder.decode"), 1u);
    }
    auto mixed = make<Array>();
    mixed->push(97);
    mixed->push("x");
    mixed->push(0);
    EXPECT_EQ(TextEncoder::decode(mixed), "");
    EXPECT_EQ(TextEncoder::decode(nullptr), "");
}

// Each index may name the entry being built, one longer than the last: a
// list of 10,003 numbers stood for 50 MB of text. Past the stated limit the
// text is refused; a text at the limit still packs and unpacks.
TEST(TextEncoder, DecodedTextsStopAtTheLimit) {
    std::vector<int> growing = {97, 98, 0};
    for (int k = 2; k < 10002; ++k) growing.push_back(k);
    ASSERT_EQ(growing.size(), 10003u);
    {
        testing_support::TraceCapture trace;
        EXPECT_EQ(TextEncoder::decode(listOf(growing)), "");
        EXPECT_EQ(trace.count("would pass"), 1u);
    }
    // The largest text decoded: letters from a small alphabet in a fixed
    // pseudo-random order, MAX_TEXT_UNITS of them, then one more.
    std::string text;
    uint32_t seed = 7;
    while (text.size() < TextEncoder::MAX_TEXT_UNITS) {
        seed = seed * 1103515245u + 12345u;
        text += static_cast<char>('a' + (seed >> 16) % 12);
    }
    EXPECT_EQ(TextEncoder::decode(TextEncoder::encode(text)), text);
    testing_support::TraceCapture trace;
    EXPECT_EQ(TextEncoder::decode(TextEncoder::encode(text + "z")), "");
    EXPECT_EQ(trace.count("would pass"), 1u);
}

TEST(TextEncoder, ConvertsBetweenTextsAndSixteenBitCodes) {
    EXPECT_EQ(numbers(TextEncoder::strToIndexes("abc")), (std::vector<int>{97, 98, 99}));
    EXPECT_EQ(TextEncoder::indexesToStr(TextEncoder::strToIndexes("abc")), "abc");
    EXPECT_EQ(numbers(TextEncoder::strToIndexes("\xF0\x9F\x98\x80")), (std::vector<int>{0xD83D, 0xDE00}));
    EXPECT_EQ(TextEncoder::indexesToStr(listOf({0xD83D, 0xDE00, 233})), "\xF0\x9F\x98\x80\xC3\xA9");
    // Codes wrap to 16 bits; a surrogate without its partner has no text.
    EXPECT_EQ(TextEncoder::indexesToStr(listOf({65536 + 97, 0xD800})), "a\xEF\xBF\xBD");
    EXPECT_EQ(numbers(TextEncoder::strToIndexes("")), std::vector<int>{});
}

}  // namespace
