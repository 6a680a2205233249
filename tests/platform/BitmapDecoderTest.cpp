// Reading a picture's size from its header, before any pixel is decoded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BitmapDecoder.h"

using platform::BitmapDecoder;

namespace {

// Takes ints so that characters and numbers can be mixed in one list; each is cut to a byte.
std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(uint8_t(b));
    return v;
}

std::string sizeOf(const std::vector<uint8_t>& b) {
    auto s = BitmapDecoder::peekSize(b.data(), b.size());
    return s ? std::to_string(s->width) + "x" + std::to_string(s->height) : "none";
}

// Width and height are big-endian and start at byte 16: 0x012C is 300 and 0x00C8 is 200. A cut at
// 20 bytes keeps the width but loses the height.
const std::vector<uint8_t> PNG = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                        'R', 0, 0, 0x01, 0x2C, 0, 0, 0x00, 0xC8, 8, 6, 0, 0, 0});
// SOI, an APP0 segment of 16 bytes, then a baseline frame header.
const std::vector<uint8_t> JPEG = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1,
                                         0, 0, 0xFF, 0xC0, 0, 17, 8, 0x01, 0xE0, 0x02, 0x80, 3});
// GIF sizes are little-endian: 0x40, 0x01 is 0x0140, or 320, and 0xF0, 0x00 is 240.
const std::vector<uint8_t> GIF = bytes({'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0xF0, 0x00, 0xF7});

}  // namespace

// The JPEG frame header gives the height first, 0x01E0 = 480, then the width, 0x0280 = 640. The
// cut at 26 bytes falls between the two bytes of the height.
TEST(BitmapDecoder, PeekSizeReadsTheHeaderOfEachKind) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* size;
    } cases[] = {
        {"png", PNG, "300x200"},
        {"jpeg", JPEG, "640x480"},
        {"gif", GIF, "320x240"},
        {"png cut short", std::vector<uint8_t>(PNG.begin(), PNG.begin() + 20), "none"},
        {"jpeg cut short", std::vector<uint8_t>(JPEG.begin(), JPEG.begin() + 26), "none"},
        {"jpeg scan before frame", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 0, 0}), "none"},
        {"jpeg segment running past the end", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0}), "none"},
        {"png of no pixels", bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 0, 0, 0, 0, 5}),
         "none"},
        {"text", bytes({'h', 'e', 'l', 'l', 'o'}), "none"},
        {"nothing", {}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeOf(c.data), c.size) << c.what;
}

TEST(BitmapDecoder, AllowedSizes) {
    // The pixel limit is inclusive: 2048 x 2048 just fits, and one more column goes over it.
    EXPECT_TRUE(BitmapDecoder::allowed({2048, 2048}, 2048 * 2048));
    EXPECT_FALSE(BitmapDecoder::allowed({2049, 2048}, 2048 * 2048));
    // The limit is widened before the shift, since 1 << 40 does not fit an int. With so much area
    // allowed, only the side can cause the refusal.
    EXPECT_FALSE(BitmapDecoder::allowed({100000, 1}, int64_t(1) << 40));  // side over the bitmap limit
    EXPECT_FALSE(BitmapDecoder::allowed({0, 10}, 1000));
}
