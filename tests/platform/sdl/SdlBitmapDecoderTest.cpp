#include "platform/sdl/SdlBitmapDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

using platform::BitmapData;
using platform::sdl::SdlBitmapDecoder;

namespace {

// A PNG of w x h straight RGBA pixels, each (x, y, 0x40, 0xFF) with a
// half-transparent first pixel.
std::vector<uint8_t> encodePng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* p = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = p + y * s->pitch + x * 4;
            q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = 0x40, q[3] = (x || y) ? 0xFF : 0x80;
        }
    std::vector<uint8_t> out(size_t(w) * h * 4 + 1024);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

TEST(SdlBitmapDecoder, DecodesWithinTheLimitOnly) {
    SdlBitmapDecoder decoder;
    const auto png = encodePng(30, 20);
    ASSERT_GT(png.size(), 8u);
    auto b = decoder.decode(png.data(), png.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 30);
    EXPECT_EQ(b->height(), 20);
    EXPECT_EQ(b->getPixel32(7, 5), 0xFF070540u);
    EXPECT_EQ(b->getPixel32(0, 0) >> 24, 0x80u);

    EXPECT_TRUE(decoder.decode(png.data(), png.size(), 600));
    EXPECT_FALSE(decoder.decode(png.data(), png.size(), 599));
    // Damaged: cut short, or a header that claims another size than the
    // pixels hold.
    EXPECT_FALSE(decoder.decode(png.data(), png.size() / 2));
    auto lying = png;
    lying[19] = 10;
    EXPECT_FALSE(decoder.decode(lying.data(), lying.size()));
    const uint8_t text[] = "not a picture";
    EXPECT_FALSE(decoder.decode(text, sizeof text));
    EXPECT_FALSE(decoder.decode(nullptr, 0));
}
