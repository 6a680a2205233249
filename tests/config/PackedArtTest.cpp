// The atlases are embedded as packed pixels, which unpack in one pass to the
// very words the program showed when they were PNG files: each one is held
// against its PNG file (as the art generator wrote it) decoded by the
// desktop's picture decoder. Damaged packed bytes give no picture. Read
// band by band, a packed picture brings the same rows, in order, holding
// only a few bands at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <chrono>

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

// The rows a band reader hands over, and the order it hands them in.
struct Collected {
    std::vector<uint32_t> words;
    int next_row = 0;
    bool in_order = true;
    int width = 0;
    PackedPixels::Bands::Sink sink() {
        return [this](int y, int rows, const uint32_t* band) {
            in_order = in_order && y == next_row && rows > 0;
            next_row = y + rows;
            words.insert(words.end(), band, band + size_t(rows) * width);
        };
    }
};

TEST(PackedArt, BandsBringTheUnpackedRowsInOrderHoldingAFewAtOnce) {
    // Random sizes (one band, many, a short last one), random words and
    // thread counts, against the whole picture unpacked.
    std::mt19937 random(16);
    for (int seed = 0; seed < 200; ++seed) {
        const int w = 1 + int(random() % 70);
        const int h = 1 + int(random() % (PackedPixels::ROWS_PER_BAND * 9));
        const int threads = 1 + int(random() % 6);
        std::vector<uint32_t> words(size_t(w) * h);
        for (auto& v : words) v = (random() % 3 == 0) ? 0 : uint32_t(random());
        const auto bytes = PackedPixels::pack(words.data(), w, h);
        auto bands = PackedPixels::Bands::of(bytes, threads);
        ASSERT_TRUE(bands) << seed;
        EXPECT_EQ(bands->width(), w);
        EXPECT_EQ(bands->height(), h);
        Collected got;
        got.width = w;
        ASSERT_TRUE(bands->read(got.sink())) << seed;
        EXPECT_TRUE(got.in_order) << seed;
        EXPECT_EQ(got.next_row, h) << seed;
        ASSERT_EQ(got.words, words) << seed;
        EXPECT_LE(bands->mostHeld(), threads * PackedPixels::Bands::BANDS_IN_FLIGHT_PER_THREAD) << seed;
        // A second read brings the same rows again.
        Collected again;
        again.width = w;
        ASSERT_TRUE(bands->read(again.sink()));
        EXPECT_EQ(again.words, words) << seed;
    }
    // A slow reader: the inflating threads wait for it instead of holding
    // more bands.
    const int w = 16, h = PackedPixels::ROWS_PER_BAND * 20;
    std::vector<uint32_t> words(size_t(w) * h, 0x80402010u);
    const auto bytes = PackedPixels::pack(words.data(), w, h);
    auto bands = PackedPixels::Bands::of(bytes, 3);
    ASSERT_TRUE(bands);
    int handed = 0;
    ASSERT_TRUE(bands->read([&](int, int, const uint32_t*) {
        ++handed;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }));
    EXPECT_EQ(handed, 20);
    EXPECT_LE(bands->mostHeld(), 3 * PackedPixels::Bands::BANDS_IN_FLIGHT_PER_THREAD);
}

TEST(PackedArt, BandsRefuseDamageAndStopAtADamagedBand) {
    const int w = 9, h = PackedPixels::ROWS_PER_BAND * 6;
    std::vector<uint32_t> words(size_t(w) * h);
    for (size_t k = 0; k < words.size(); ++k) words[k] = uint32_t(k * 40503u);
    const auto bytes = PackedPixels::pack(words.data(), w, h);
    for (const auto& bad : {std::vector<unsigned char>{}, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 12),
                            std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)})
        EXPECT_FALSE(PackedPixels::Bands::of(bad));
    // The fourth band's stream damaged: the three before it come, no more.
    const size_t header = 4 * (5 + 6);
    size_t start = header;
    for (int b = 0; b < 3; ++b)
        start += size_t(bytes[20 + 4 * b]) | size_t(bytes[21 + 4 * b]) << 8 | size_t(bytes[22 + 4 * b]) << 16;
    auto damaged = bytes;
    for (size_t k = start; k < start + 6; ++k) damaged[k] ^= 0xA5;
    for (int threads : {1, 4}) {
        auto bands = PackedPixels::Bands::of(damaged, threads);
        ASSERT_TRUE(bands);
        Collected got;
        got.width = w;
        EXPECT_FALSE(bands->read(got.sink())) << threads;
        EXPECT_TRUE(got.in_order);
        EXPECT_EQ(got.next_row, 3 * PackedPixels::ROWS_PER_BAND) << threads;
        EXPECT_TRUE(std::equal(got.words.begin(), got.words.end(), words.begin()));
    }
}

// Every atlas read band by band is the atlas unpacked.
TEST(PackedArt, EveryAtlasReadByBandsIsTheAtlasUnpacked) {
    for (int i = 0; i < config::ArtData::sheetCount(); ++i) {
        const auto& sheet = config::ArtData::sheets()[i];
        auto whole = PackedPixels::unpack({sheet.packed, sheet.size}, 4);
        auto bands = PackedPixels::Bands::of({sheet.packed, sheet.size}, 4);
        ASSERT_TRUE(whole && bands) << i;
        Collected got;
        got.width = bands->width();
        ASSERT_TRUE(bands->read(got.sink())) << i;
        ASSERT_EQ(got.words.size(), size_t(whole->width()) * whole->height()) << i;
        EXPECT_TRUE(std::equal(got.words.begin(), got.words.end(), whole->pixels())) << i;
    }
}

}  // namespace
