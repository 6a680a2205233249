/*
 * Checks the pixel store behind pictures: colours go in and come out as straight ARGB while the
 * storage itself is premultiplied. The tests cover that conversion, the size limits, and the
 * clipping of copies and fills. They also set plain copying, which replaces pixels, against
 * drawing over, which blends them.
 */
#include <gtest/gtest.h>

#include "platform/BitmapData.h"

using core::types::make;
using platform::BitmapData;

TEST(BitmapData, StraightColoursRoundTrip) {
    BitmapData b(4, 4);
    const uint32_t colours[] = {0xFF123456u, 0x80FF0000u, 0x01FFFFFFu, 0x00ABCDEFu, 0xC0402010u};
    for (uint32_t c : colours) {
        b.setPixel32(1, 2, c);
        uint32_t back = b.getPixel32(1, 2);
        // With zero alpha the premultiplied channels are zero too, so the colour is lost and 0
        // comes back.
        if ((c >> 24) == 0) {
            EXPECT_EQ(back, 0u);
            continue;
        }
        EXPECT_EQ(back >> 24, c >> 24);
        // Premultiplied storage loses precision at low alpha only.
        int tolerance = 255 / int(c >> 24) + 1;
        // At alpha 0x80 the tolerance is 255 / 128 + 1 = 2. At alpha 1 it is 256, which accepts
        // any channel value.
        for (int s = 0; s < 24; s += 8) EXPECT_NEAR(int((back >> s) & 0xFF), int((c >> s) & 0xFF), tolerance) << std::hex << c;
    }
    // Rows are stored one after another, so (1, 2) is at 2 * 4 + 1. It holds the last colour of
    // the list.
    EXPECT_EQ(b.pixels()[2 * 4 + 1] >> 24, 0xC0u);
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    b.setPixel32(4, 0, 0xFFFFFFFFu);  // outside: nothing
}

TEST(BitmapData, OpaquePicturesStayOpaque) {
    BitmapData b(2, 2, false, 0x00112233u);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF112233u);
    // Without transparency the alpha given is ignored and stored as 0xFF.
    b.setPixel32(1, 1, 0x00FFFFFFu);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFFFFFFFu);
}

TEST(BitmapData, RefusesSizesOutOfRange) {
    struct Case {
        int w, h;
    } cases[] = {{-1, 5}, {0, 0}, {BitmapData::MAX_SIDE + 1, 1}, {BitmapData::MAX_SIDE, BitmapData::MAX_SIDE}};
    // In the last case each side is allowed by itself, so it is the area that gets refused.
    for (const auto& k : cases) {
        BitmapData b(k.w, k.h);
        EXPECT_TRUE(b.empty()) << k.w << "x" << k.h;
        EXPECT_EQ(b.width(), 0);
    }
}

// Copies take the pixels as they are, clipped on both sides; a copy inside
// one picture reads the pixels from before the copy.
TEST(BitmapData, CopyPixelsClipsAndDoesNotBlend) {
    BitmapData src(4, 4, true, 0x80FF0000u);
    src.setPixel32(3, 3, 0xFF00FF00u);
    BitmapData dst(4, 4, true, 0xFF0000FFu);
    // Source (x, y) lands at (x - 3, y - 1), so source column 2 falls off the left edge and only
    // column 3 arrives.
    dst.copyPixels(src, 2, 2, 10, 10, -1, 1);
    EXPECT_EQ(dst.getPixel32(0, 2), 0xFF00FF00u);  // src (3, 3) lands at (0, 2)
    EXPECT_EQ(dst.getPixel32(0, 1) >> 24, 0x80u);  // no blending
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFF0000FFu);  // src (4, 2) is outside
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF0000FFu);

    BitmapData self(3, 1);
    self.setPixel32(0, 0, 0xFF000001u);
    self.setPixel32(1, 0, 0xFF000002u);
    // Copying left to right in place would carry the first pixel on into the third.
    self.copyPixels(self, 0, 0, 2, 1, 1, 0);
    EXPECT_EQ(self.getPixel32(1, 0), 0xFF000001u);
    EXPECT_EQ(self.getPixel32(2, 0), 0xFF000002u);
}

TEST(BitmapData, FromRgbaAndBack) {
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 128, 9, 9, 9, 0, 1, 2, 3, 255};
    auto b = BitmapData::fromRGBA(rgba, 2, 2);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(1, 0), 0x800000FFu);
    EXPECT_EQ(b->getPixel32(0, 1), 0u);
    auto back = b->toRGBA();
    EXPECT_EQ(back[12], 1);
    EXPECT_EQ(back[6], 255);
    uint32_t v0 = b->version();
    // From -5 with a size of 6 the rectangle ends before 1, so only (0, 0) is filled.
    b->fillRect(-5, -5, 6, 6, 0xFF00FF00u);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b->getPixel32(1, 1), 0xFF010203u);
    EXPECT_GT(b->version(), v0);
    b->dispose();
    EXPECT_TRUE(b->empty());
}

TEST(BitmapData, DrawOverBlendsByAlpha) {
    BitmapData dst(2, 1, true, 0xFF0000FFu);
    BitmapData src(2, 1, true, 0x80FF0000u);
    src.setPixel32(1, 0, 0);
    dst.drawOver(src, 0, 0);
    // Red gives 255 x 128/255 = 128, and the blue below keeps 255 x 127/255 = 127.
    uint32_t p = dst.getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int(p & 0xFF), 127, 1);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF0000FFu);
}
