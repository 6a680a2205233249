#pragma once
// Picture files made in code for the download and decoder tests, the fuzz
// seeds and the benchmarks: PNG files chunk by chunk (with right or wrong
// lengths and checksums), JPEG files encoded with libjpeg, and the
// reproducers of the faults the download path once had.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace support {

inline uint32_t pngCrc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline const std::string& pngSignature() {
    static const std::string s = "\x89PNG\r\n\x1a\n";
    return s;
}

// A chunk; `declared` (when not negative) is the length written in place of
// the data's, and `cut` drops the checksum.
inline std::string pngChunk(const std::string& type, const std::string& data, long declared = -1, bool cut = false) {
    std::string out = be32(declared < 0 ? uint32_t(data.size()) : uint32_t(declared)) + type + data;
    if (!cut) out += be32(pngCrc(type + data));
    return out;
}

inline std::string ihdr(uint32_t w, uint32_t h, int depth, int colour) {
    return pngChunk("IHDR", be32(w) + be32(h) + std::string{char(depth), char(colour), 0, 0, 0});
}

// A whole RGBA PNG (straight alpha), its pixels given by `pixel(x, y)` as
// 0xRRGGBBAA, kept in stored (uncompressed) deflate blocks.
template <class Pixel>
std::string pngFile(uint32_t w, uint32_t h, Pixel pixel) {
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw += '\0';  // filter: none
        for (uint32_t x = 0; x < w; ++x) raw += be32(pixel(x, y));
    }
    std::string z = "\x78\x01";
    for (size_t at = 0; at < raw.size() || raw.empty();) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    z += be32(b << 16 | a);
    return pngSignature() + ihdr(w, h, 8, 6) + pngChunk("IDAT", z) + pngChunk("IEND", "");
}

// Bytes from a hexadecimal text.
inline std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

// An RGB JPEG of the given size: a colour ramp, baseline or progressive.
inline std::string jpegFile(int w, int h, bool progressive = false, int quality = 85) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 3] = (unsigned char)(x * 255 / (w > 1 ? w - 1 : 1));
            row[size_t(x) * 3 + 1] = (unsigned char)(c.next_scanline * 255 / JDIMENSION(h > 1 ? h - 1 : 1));
            row[size_t(x) * 3 + 2] = 96;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// The reproducers, by name.
struct BadPicture {
    const char* name;
    std::string bytes;
};

inline std::vector<BadPicture> badPictures() {
    const std::string sig = pngSignature();
    const std::string palette = pngChunk("PLTE", std::string(12, '\x40'));
    return {
        // A GIF whose header says 32 x 32; it corrupted the heap of the
        // system's picture library.
        {"GifThatCorruptedTheHeap",
         fromHex("474946383761200020007aff002c010000342000208100011000003bdf95aef1457ae649498100003b")},
        // 16 x 16 with a palette, then a tRNS chunk claiming 86 bytes with
        // 10 present: the old decoder looped for ever, warning each turn.
        {"PngWithACutTransparencyChunk",
         sig + ihdr(16, 16, 8, 3) + palette + pngChunk("tRNS", std::string(10, '\x7f'), 86, true)},
        // The same with a cut text chunk.
        {"PngWithACutTextChunk", sig + ihdr(16, 16, 8, 3) + palette + pngChunk("tEXt", std::string("Comment\0cut", 11), 200, true)},
        // 35 bytes of GIF: a 1 x 1 screen holding a 30000 x 30000 frame; 867 MB
        // were allocated before the picture was refused.
        {"GifWithAGiantFrame",
         fromHex("474946383961010001000000002c0000000030753075000208848fa9cbed0fa39c003b")},
        // A PNG header declaring 30000 x 30000, nothing after it.
        {"PngHeaderOfAGiantPicture", sig + ihdr(30000, 30000, 8, 6)},
        // A JPEG whose frame header declares 30000 x 30000.
        {"JpegHeaderOfAGiantPicture",
         fromHex("ffd8ffc0001108753075300301110002110103110100ffd9")},
        {"PngWithABadChecksum", [&] {
             std::string b = sig + ihdr(16, 16, 8, 6);
             b[b.size() - 1] ^= 1;
             return b;
         }()},
        {"PngHeaderOnly", sig + ihdr(16, 16, 8, 6)},
        {"JpegCutInHalf", [] {
             const std::string j = jpegFile(64, 64);
             return j.substr(0, j.size() / 2);
         }()},
        {"TextNotAPicture", "<html>not a picture</html>"},
        {"Empty", ""},
    };
}

}  // namespace support
