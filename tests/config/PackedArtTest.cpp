// The atlases are embedded as packed pixels, which unpack in one pass to the
// very words the program showed when they were PNG files: each one is held
// against its PNG file (as the art generator wrote it) decoded by the
// desktop's picture decoder. Damaged packed bytes give no picture.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ArtData.h"
#include "config/ImageBitmap.h"
#include "platform/PackedPixels.h"
#include "platform/sdl/SdlBitmapDecoder.h"

namespace {

using platform::BitmapData;
using platform::PackedPixels;

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PackedArt, EveryAtlasUnpacksToThePixelsOfItsPng) {
    platform::sdl::SdlBitmapDecoder decoder;
    ASSERT_EQ(config::ArtData::sheetCount(), config::ImageBitmap::COUNT);
    for (int i = 0; i < config::ArtData::sheetCount(); ++i) {
        const auto& sheet = config::ArtData::sheets()[i];
        const auto png = readFile(std::string(TOL_ART_OUT) + "/ImageBitmap" + std::to_string(i) + ".png");
        ASSERT_FALSE(png.empty()) << "atlas " << i;
        auto want = decoder.decode(png.data(), png.size());
        ASSERT_TRUE(want) << "atlas " << i;
        for (int threads : {1, 4}) {
            auto got = PackedPixels::unpack({sheet.packed, sheet.size}, threads);
            ASSERT_TRUE(got) << "atlas " << i;
            ASSERT_EQ(got->width(), sheet.width);
            ASSERT_EQ(got->height(), sheet.height);
            ASSERT_EQ(got->width(), want->width());
            ASSERT_EQ(got->height(), want->height());
            const size_t n = size_t(got->width()) * got->height();
            size_t differ = 0;
            for (size_t k = 0; k < n; ++k) differ += got->pixels()[k] != want->pixels()[k];
            EXPECT_EQ(differ, 0u) << "atlas " << i << " with " << threads << " threads";
        }
    }
}

TEST(PackedArt, RoundTripsAndRefusesDamage) {
    // Not a whole number of bands, and words of every byte value.
    const int w = 37, h = PackedPixels::ROWS_PER_BAND * 2 + 5;
    std::vector<uint32_t> words(size_t(w) * h);
    for (size_t k = 0; k < words.size(); ++k) words[k] = uint32_t(k * 2654435761u);
    const auto bytes = PackedPixels::pack(words.data(), w, h);
    auto back = PackedPixels::unpack(bytes, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<uint32_t>(back->pixels(), back->pixels() + words.size()), words);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    auto changed = [&](size_t at, unsigned char v) {
        auto b = bytes;
        b[at] = v;
        return b;
    };
    const Case damaged[] = {
        {"empty", {}},
        {"cut in the header", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10)},
        {"cut in the last band", std::vector<unsigned char>(bytes.begin(), bytes.end() - 3)},
        {"not packed pixels", changed(0, 'X')},
        {"wider than it holds", changed(4, 38)},
        {"too many bands declared", changed(16, 9)},
        {"a band's stream damaged", changed(bytes.size() - 40, bytes[bytes.size() - 40] ^ 0x5A)},
        {"far too large", changed(7, 0x7F)},
    };
    for (const Case& c : damaged) EXPECT_FALSE(PackedPixels::unpack(c.bytes)) << c.name;
}

}  // namespace
