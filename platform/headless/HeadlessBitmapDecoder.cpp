/*
 * Turns PNG bytes held in memory into a BitmapData. `decode` first has `admit` judge the bytes,
 * then lets cairo pull the file through `readPng`, and copies the finished surface row by row into
 * a new bitmap. Failures on the way give null.
 */
#include "platform/headless/HeadlessBitmapDecoder.h"

#include <cairo.h>

#include <cstring>

#include "core/utils/Trace.h"

namespace platform::headless {

using core::types::make;
using core::types::Ref;

namespace {

struct Reader {
    const uint8_t* data;
    std::size_t left;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto& r = *static_cast<Reader*>(closure);
    // A request beyond the remaining bytes fails whole, so a truncated file ends as a cairo error
    // and the copy below never runs past the buffer.
    if (length > r.left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r.data, length);
    r.data += length;
    r.left -= length;
    return CAIRO_STATUS_SUCCESS;
}

bool isPng(const uint8_t* b, std::size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return n >= 8 && std::memcmp(b, sig, 8) == 0;
}

}  // namespace

Ref<BitmapData> HeadlessBitmapDecoder::decode(const uint8_t* bytes, std::size_t size, int64_t maxPixels) {
    const auto declared = admit(bytes, size, maxPixels);
    if (!declared) return nullptr;
    if (!isPng(bytes, size)) {
        TRACE("picture refused: only PNG files are decoded here");
        return nullptr;
    }
    Reader reader{bytes, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&readPng, &reader);
    Ref<BitmapData> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // The decoded size must equal the one `admit` accepted, which keeps the pixel limit
        // binding on what is allocated here.
        if (w == declared->width && h == declared->height && cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) {
            out = make<BitmapData>(w, h);
            const unsigned char* src = cairo_image_surface_get_data(s);
            // Cairo's stride is in bytes and may exceed w * 4, so rows are located by it while the
            // bitmap's own rows are packed.
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; !out->empty() && y < h; ++y)
                std::memcpy(out->pixels() + size_t(y) * w, src + size_t(y) * stride, size_t(w) * 4);
        } else if (w == declared->width && h == declared->height) {
            // Opaque pictures come as RGB24: the same words, alpha unset.
            out = make<BitmapData>(w, h, false);
            const unsigned char* src = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; !out->empty() && y < h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
                // The top byte of an RGB24 word is undefined, so it is forced to opaque:
                // 0x00123456 becomes 0xFF123456.
                for (int x = 0; x < w; ++x) out->pixels()[size_t(y) * w + x] = row[x] | 0xFF000000u;
            }
        }
    }
    if (!out) TRACE("picture could not be decoded");
    // Cairo returns a surface object even on failure, so it is destroyed on both outcomes.
    cairo_surface_destroy(s);
    if (out && out->empty()) out = nullptr;
    return out;
}

}  // namespace platform::headless
