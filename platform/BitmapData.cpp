/*
 * Stores pixels as premultiplied words and converts at the edges: the pixel accessors, fills and
 * RGBA import and export go through `premultiply` or `unpremultiply`, while copying and blending
 * work on the stored words directly. The drawing methods clip first, return early if nothing is
 * left, and otherwise end with `touch()`, so the version moves only when pixels were written. In
 * an opaque picture they also keep every alpha at 0xFF.
 */
#include "platform/BitmapData.h"

#include <algorithm>

#include "core/utils/Trace.h"

namespace platform {

using core::types::Ref;

namespace {

bool sizeAllowed(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width > BitmapData::MAX_SIDE || height > BitmapData::MAX_SIDE) return false;
    // The side limit alone would admit 16384 x 16384, four times the pixel limit; 8192 x 8192 just
    // fits.
    return int64_t(width) * height <= BitmapData::MAX_PIXELS;
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill) : transparent_(transparent) {
    if (!sizeAllowed(width, height)) {
        // Asking for 0 x 0 is an ordinary way to get an empty picture, so it is not traced. A
        // refused picture keeps its zero sizes and no pixels, which callers detect with `empty()`.
        if (width != 0 || height != 0) TRACE("bitmap of ", width, " x ", height, " refused");
        return;
    }
    width_ = width;
    height_ = height;
    if (!transparent_) fill |= 0xFF000000u;
    pixels_.assign(size_t(width) * height, premultiply(fill));
}

BitmapData::~BitmapData() = default;

Ref<BitmapData> BitmapData::fromRGBA(const uint8_t* rgba, int width, int height, int stride) {
    Ref<BitmapData> b = core::types::make<BitmapData>(width, height);
    // The result is never null: a refused size gives an empty picture, and null bytes give a fully
    // transparent one of the requested size.
    if (b->empty() || !rgba) return b;
    if (stride <= 0) stride = width * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = rgba + size_t(y) * stride;
        uint32_t* row = b->pixels() + size_t(y) * width;
        for (int x = 0; x < width; ++x, p += 4)
            row[x] = premultiply(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return b;
}

// The words are taken unchecked, so a colour channel may exceed its alpha; `unpremultiply` and
// `drawOver` cap the results of such words at 255.
Ref<BitmapData> BitmapData::fromPremultiplied(const uint32_t* argb, int width, int height) {
    Ref<BitmapData> b = core::types::make<BitmapData>(width, height);
    if (!b->empty() && argb) std::copy(argb, argb + size_t(width) * height, b->pixels());
    return b;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!inside(x, y)) return 0;
    return unpremultiply(pixels_[size_t(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    if (!transparent_) argb |= 0xFF000000u;
    pixels_[size_t(y) * width_ + x] = premultiply(argb);
    touch();
}

void BitmapData::fillRect(int x, int y, int w, int h, uint32_t argb) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sum is made in 64 bits because x = 10 with w = 2147483647 would overflow an int; here it
    // is simply cut to the picture's width.
    int x1 = int(std::min<int64_t>(int64_t(x) + w, width_));
    int y1 = int(std::min<int64_t>(int64_t(y) + h, height_));
    if (x0 >= x1 || y0 >= y1) return;
    if (!transparent_) argb |= 0xFF000000u;
    uint32_t v = premultiply(argb);
    for (int row = y0; row < y1; ++row)
        std::fill(pixels_.begin() + size_t(row) * width_ + x0, pixels_.begin() + size_t(row) * width_ + x1, v);
    touch();
}

void BitmapData::copyPixels(const BitmapData& src, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip against the source, then against the destination, moving both
    // corners together.
    int64_t x0 = sx, y0 = sy, x1 = int64_t(sx) + w, y1 = int64_t(sy) + h;
    // The offset from source to destination coordinates. Clipping stays in source coordinates:
    // with sx = 0, dx = -3 and w = 10, ox is -3, x0 becomes 3, and source column 3 lands in
    // destination column 0.
    int64_t ox = int64_t(dx) - sx, oy = int64_t(dy) - sy;
    x0 = std::max<int64_t>({x0, 0, -ox});
    y0 = std::max<int64_t>({y0, 0, -oy});
    x1 = std::min<int64_t>({x1, src.width_, width_ - ox});
    y1 = std::min<int64_t>({y1, src.height_, height_ - oy});
    if (x0 >= x1 || y0 >= y1) return;
    const bool self = &src == this;
    std::vector<uint32_t> copy;
    const uint32_t* from = src.pixels_.data();
    if (self) {
        // Source and destination rectangles may overlap within one picture, and rows written early
        // would be read again later, so reading goes through a snapshot.
        copy = src.pixels_;
        from = copy.data();
    }
    for (int64_t row = y0; row < y1; ++row) {
        const uint32_t* s = from + row * src.width_;
        uint32_t* d = pixels_.data() + (row + oy) * width_ + ox;
        // The copied words may carry a lower alpha, so an opaque destination has it set to 0xFF
        // afterwards; the premultiplied colour then looks as if drawn over black.
        std::copy(s + x0, s + x1, d + x0);
        if (!transparent_)
            for (int64_t x = x0; x < x1; ++x) d[x] |= 0xFF000000u;
    }
    touch();
}

void BitmapData::drawOver(const BitmapData& src, int dx, int dy) {
    int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    int x1 = int(std::min<int64_t>(src.width_, int64_t(width_) - dx));
    int y1 = int(std::min<int64_t>(src.height_, int64_t(height_) - dy));
    if (x0 >= x1 || y0 >= y1 || &src == this) return;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* s = src.pixels_.data() + size_t(y) * src.width_;
        uint32_t* d = pixels_.data() + size_t(y + dy) * width_ + dx;
        for (int x = x0; x < x1; ++x) {
            uint32_t sv = s[x], sa = sv >> 24;
            if (sa == 0) continue;
            if (sa == 255) {
                d[x] = sv;
                continue;
            }
            // Each channel becomes source + destination * (255 - source alpha) / 255, alpha
            // included. Source 0x80808080 over 0xFF000000 has k = 127: alpha is 128 + 127 = 255
            // and each colour 128, giving 0xFF808080. An opaque destination thus stays opaque
            // without a separate step.
            uint32_t dv = d[x], k = 255 - sa, out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t c = ((sv >> shift) & 0xFF) + (((dv >> shift) & 0xFF) * k + 127) / 255;
                // The cap matters for source or destination colours above their alpha, whose sum
                // could otherwise spill into the neighbouring channel.
                out |= std::min<uint32_t>(c, 255) << shift;
            }
            d[x] = out;
        }
    }
    touch();
}

std::vector<uint8_t> BitmapData::toRGBA() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        uint32_t v = unpremultiply(pixels_[i]);
        out[i * 4] = uint8_t(v >> 16);
        out[i * 4 + 1] = uint8_t(v >> 8);
        out[i * 4 + 2] = uint8_t(v);
        out[i * 4 + 3] = uint8_t(v >> 24);
    }
    return out;
}

void BitmapData::dispose() {
    // The cache goes before the pixels because derived surfaces may point into them.
    cache_.reset();
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    touch();
}

uint32_t BitmapData::premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    if (a == 0) return 0;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 is 25727 / 255, stored as 100.
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | m((argb >> 16) & 0xFF) << 16 | m((argb >> 8) & 0xFF) << 8 | m(argb & 0xFF);
}

uint32_t BitmapData::unpremultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    if (a == 0) return 0;
    // Half the alpha is added for rounding. The stored 100 at alpha 128 comes back as 25564 / 128
    // = 199, so a round trip through partial alpha can shift a channel slightly.
    auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | u((argb >> 16) & 0xFF) << 16 | u((argb >> 8) & 0xFF) << 8 | u(argb & 0xFF);
}

}  // namespace platform
