/*
 * Finds the size a PNG, JPEG or GIF file declares in its header, without decoding any pixels, and
 * decides whether it is acceptable. `admit` joins the two steps: `peekSize` tries each format in
 * turn, then `allowed` applies the limits. The parsers test the remaining length before reading a
 * field and return nothing for short, malformed or zero-sized input.
 */
#include "platform/BitmapDecoder.h"

#include <algorithm>
#include <cstring>

#include "core/utils/Trace.h"

namespace platform {

namespace {

uint32_t be32(const uint8_t* p) {
    // Widened before the shift, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
int be16(const uint8_t* p) {
    return p[0] << 8 | p[1];
}
int le16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}

std::optional<BitmapDecoder::Size> png(const uint8_t* b, std::size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the first chunk, which must be IHDR: length, type,
    // width, height.
    if (n < 24 || std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return std::nullopt;
    const uint32_t w = be32(b + 16), h = be32(b + 20);
    // The upper bound keeps both values representable in the int fields of Size.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return BitmapDecoder::Size{int(w), int(h)};
}

// The frame header (SOF0 to SOF15 but DHT, JPG and DAC) holds the size;
// the markers before it are skipped by their lengths.
std::optional<BitmapDecoder::Size> jpeg(const uint8_t* b, std::size_t n) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    // Four bytes cover a marker and its length. Every pass advances by at least one byte, so the
    // loop ends on any input.
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return std::nullopt;
        const uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return std::nullopt;  // end or scan before any frame header
        const int len = be16(b + i + 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (len < 2) return std::nullopt;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            // Marker, length, precision, height and width take 9 bytes, 7 of them counted by the
            // length. Height comes before width.
            if (i + 9 > n || len < 7) return std::nullopt;
            const int h = be16(b + i + 5), w = be16(b + i + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return BitmapDecoder::Size{w, h};
        }
        // A segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20. A length running
        // past the end just stops the loop.
        i += 2 + std::size_t(len);
    }
    return std::nullopt;
}

std::optional<BitmapDecoder::Size> gif(const uint8_t* b, std::size_t n) {
    // Six signature bytes and two little-endian 16-bit sizes make 10. The size is that of the
    // logical screen, not of a single frame.
    if (n < 10 || (std::memcmp(b, "GIF87a", 6) != 0 && std::memcmp(b, "GIF89a", 6) != 0)) return std::nullopt;
    const int w = le16(b + 6), h = le16(b + 8);
    if (w == 0 || h == 0) return std::nullopt;
    return BitmapDecoder::Size{w, h};
}

}  // namespace

std::optional<BitmapDecoder::Size> BitmapDecoder::peekSize(const uint8_t* bytes, std::size_t size) {
    if (!bytes) return std::nullopt;
    if (auto s = png(bytes, size)) return s;
    if (auto s = jpeg(bytes, size)) return s;
    return gif(bytes, size);
}

bool BitmapDecoder::allowed(Size s, int64_t maxPixels) {
    if (s.width <= 0 || s.height <= 0) return false;
    if (s.width > BitmapData::MAX_SIDE || s.height > BitmapData::MAX_SIDE) return false;
    const int64_t pixels = int64_t(s.width) * s.height;
    // The caller's limit can only tighten the general one; zero or less refuses every picture.
    return pixels <= std::min(maxPixels, BitmapData::MAX_PIXELS);
}

std::optional<BitmapDecoder::Size> BitmapDecoder::admit(const uint8_t* bytes, std::size_t size, int64_t maxPixels) {
    const auto declared = peekSize(bytes, size);
    if (!declared) {
        TRACE("picture refused: not a PNG, JPEG or GIF file");
        return std::nullopt;
    }
    if (!allowed(*declared, maxPixels)) {
        TRACE("picture refused: ", declared->width, " x ", declared->height, " is too large");
        return std::nullopt;
    }
    return declared;
}

}  // namespace platform
