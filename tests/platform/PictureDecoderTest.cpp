// The decoders of downloaded pictures: PNG and JPEG only, known by their
// first bytes; damaged, cut and over-limit files give no picture and a
// reason; every limit holds in the decoder itself.

#include "platform/PictureDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/PictureFiles.h"

namespace {

using platform::BitmapData;
using platform::PictureDecoder;

core::types::Ref<BitmapData> decode(const std::string& b, const PictureDecoder::Limits& limits, std::string& why) {
    return PictureDecoder::decode(reinterpret_cast<const uint8_t*>(b.data()), b.size(), limits, why);
}

core::types::Ref<BitmapData> decode(const std::string& b, std::string& why) {
    return decode(b, PictureDecoder::Limits{}, why);
}

// Packs a pixel with red in the top byte and alpha in the lowest. Each step of x or y adds 16, so
// the channels stay apart only while both are below 16; from y = 16 on, green spills into red. The
// exact pixel check therefore uses a 16 x 8 picture, and the larger pictures made with it are only
// tested for whether they decode.
uint32_t ramp(uint32_t x, uint32_t y) {
    return (x * 16) << 24 | (y * 16) << 16 | 0x80u << 8 | 0xFFu;
}

TEST(PictureDecoder, KnowsTheKindByTheFirstBytesOnly) {
    auto kind = [](const std::string& b) {
        auto k = PictureDecoder::kindOf(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        return !k ? "none" : *k == PictureDecoder::Kind::Png ? "png" : "jpeg";
    };
    EXPECT_STREQ(kind(support::pngSignature()), "png");
    // The PNG signature is eight bytes long, so seven of them are not enough to settle the kind.
    EXPECT_STREQ(kind(support::pngSignature().substr(0, 7)), "none");
    EXPECT_STREQ(kind("\xff\xd8\xff"), "jpeg");
    EXPECT_STREQ(kind("\xff\xd8"), "none");
    EXPECT_STREQ(kind("GIF89a\x01\x00\x01\x00"), "none");
    EXPECT_STREQ(kind("GIF87a\x01\x00\x01\x00"), "none");
    EXPECT_STREQ(kind("BM\x36\x00\x00\x00"), "none");
    EXPECT_STREQ(kind("RIFF\x00\x00\x00\x00WEBP"), "none");
    EXPECT_STREQ(kind(""), "none");
}

TEST(PictureDecoder, DecodesPngAndJpegFiles) {
    std::string why;
    auto png = decode(support::pngFile(16, 8, ramp), why);
    ASSERT_TRUE(png) << why;
    EXPECT_EQ(png->width(), 16);
    EXPECT_EQ(png->height(), 8);
    // At (3, 5) the ramp gives red 3 * 16 = 0x30, green 5 * 16 = 0x50 and blue 0x80. The file's
    // pixel is 0x305080FF with alpha last, while getPixel32 returns alpha first.
    EXPECT_EQ(png->getPixel32(3, 5), 0xFF305080u);

    // Baseline and progressive files must give the same picture, so both go through the same
    // checks.
    for (bool progressive : {false, true}) {
        auto jpeg = decode(support::jpegFile(40, 30, progressive, 95), why);
        ASSERT_TRUE(jpeg) << why;
        EXPECT_EQ(jpeg->width(), 40);
        EXPECT_EQ(jpeg->height(), 30);
        // The ramp's far corner: red and green near full, blue near 96.
        const uint32_t c = jpeg->getPixel32(39, 29);
        // JPEG stores no alpha, so the decoded pixel has to come out fully opaque. The colours are
        // compared within margins because the compression is lossy.
        EXPECT_EQ(c >> 24, 0xFFu);
        EXPECT_GT((c >> 16) & 0xFF, 0xE0u);
        EXPECT_GT((c >> 8) & 0xFF, 0xE0u);
        EXPECT_NEAR(double(c & 0xFF), 96.0, 16.0);
    }
}

TEST(PictureDecoder, RefusesTheReproducersWithAReason) {
    for (const auto& bad : support::badPictures()) {
        std::string why;
        EXPECT_FALSE(decode(bad.bytes, why)) << bad.name;
        EXPECT_FALSE(why.empty()) << bad.name;
        // The reason must not carry a web address.
        EXPECT_EQ(why.find("http"), std::string::npos) << bad.name;
    }
    // Every cut of a good file is refused, never shown half: a JPEG cut
    // anywhere, a PNG cut anywhere before its end chunk is whole (the end
    // chunk's checksum covers no data).
    const std::string png = support::pngFile(32, 32, ramp), jpeg = support::jpegFile(32, 32);
    // The last four bytes are the end chunk's checksum, so the longest cut tried here is size - 5,
    // which still lacks the last letter of the chunk's type.
    for (size_t n = 0; n < png.size() - 4; ++n) {
        std::string why;
        EXPECT_FALSE(decode(png.substr(0, n), why)) << n << " of " << png.size();
    }
    // Here the longest cut lacks just one byte, the second half of the two-byte end marker, and
    // must still be refused.
    for (size_t n = 0; n < jpeg.size(); ++n) {
        std::string why;
        EXPECT_FALSE(decode(jpeg.substr(0, n), why)) << n << " of " << jpeg.size();
    }
}

TEST(PictureDecoder, EveryLimitHoldsInTheDecoder) {
    // 64 x 32 is 2048 pixels, so a limit of 2047 must refuse the file and a limit of 2048 must
    // accept it.
    const std::string png = support::pngFile(64, 32, ramp);
    const std::string jpeg = support::jpegFile(64, 32);
    const std::string progressive = support::jpegFile(64, 32, true);
    // A text chunk of 2000 bytes before the pixels.
    std::string texted = png;
    // Offset 33 is the first byte after the header chunk: 8 bytes of signature, then 4 of length,
    // 4 of type, 13 of data and 4 of checksum. The text data is 7 + 1 + 1992 = 2000 bytes, the
    // zero byte ending the keyword.
    texted.insert(33, support::pngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(1992, 'x')));
    struct Case {
        const char* what;
        const std::string* file;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(PictureDecoder::Limits&);
        bool decoded;
    } cases[] = {
        {"png within every limit", &png, [](PictureDecoder::Limits&) {}, true},
        {"png side", &png, [](PictureDecoder::Limits& l) { l.maxSide = 63; }, false},
        {"png pixels", &png, [](PictureDecoder::Limits& l) { l.maxPixels = 64 * 32 - 1; }, false},
        {"png pixels at the limit", &png, [](PictureDecoder::Limits& l) { l.maxPixels = 64 * 32; }, true},
        {"png with a text chunk", &texted, [](PictureDecoder::Limits&) {}, true},
        {"png time", &png, [](PictureDecoder::Limits& l) { l.timeLimit = std::chrono::milliseconds(-1); }, false},
        {"jpeg within every limit", &jpeg, [](PictureDecoder::Limits&) {}, true},
        {"jpeg side", &jpeg, [](PictureDecoder::Limits& l) { l.maxSide = 32; }, false},
        {"jpeg pixels", &jpeg, [](PictureDecoder::Limits& l) { l.maxPixels = 100; }, false},
        {"jpeg time", &jpeg, [](PictureDecoder::Limits& l) { l.timeLimit = std::chrono::milliseconds(-1); }, false},
        {"progressive jpeg scans", &progressive, [](PictureDecoder::Limits& l) { l.maxScans = 2; }, false},
        {"progressive jpeg within every limit", &progressive, [](PictureDecoder::Limits&) {}, true},
    };
    for (const auto& c : cases) {
        // Fresh limits for each case, so that one case's tightened limit does not carry over into
        // the next.
        PictureDecoder::Limits limits;
        c.set(limits);
        std::string why;
        EXPECT_EQ(decode(*c.file, limits, why) != nullptr, c.decoded) << c.what << ": " << why;
    }
}

}  // namespace
