/*
 * Draws a small PNG in memory with cairo, then decodes it through the headless decoder and checks
 * size and pixels. The same bytes must be refused when the pixel limit is too low or the end is
 * missing, and so must a JPEG header.
 */
#include "platform/headless/HeadlessBitmapDecoder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

using platform::headless::HeadlessBitmapDecoder;

namespace {

// A 12 x 8 PNG: opaque red on the left half, half-transparent blue on the
// right.
std::vector<uint8_t> encodePng() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 8);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 6, 8);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 6, 0, 6, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> out;
    // Cairo may hand over the file in several pieces, so each call appends to the vector passed as
    // closure.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<uint8_t>*>(closure);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

}  // namespace

TEST(HeadlessBitmapDecoder, DecodesPngWithinTheLimitOnly) {
    HeadlessBitmapDecoder decoder;
    const auto png = encodePng();
    auto b = decoder.decode(png.data(), png.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 12);
    EXPECT_EQ(b->height(), 8);
    EXPECT_EQ(b->getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(9, 2) >> 24, 0x80u);
    // 12 x 8 is 96 pixels, so a limit of 95 is one too few.
    EXPECT_FALSE(decoder.decode(png.data(), png.size(), 95));
    // The closing PNG chunk takes 12 bytes; cutting 10 breaks only that one.
    EXPECT_FALSE(decoder.decode(png.data(), png.size() - 10));
    // A JPEG header is readable but not a kind this decoder takes.
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0, 8, 0, 12, 3};
    EXPECT_FALSE(decoder.decode(jpeg, sizeof jpeg));
}
