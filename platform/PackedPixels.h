#pragma once
// Pictures kept in the form the display back ends draw from: premultiplied
// 0xAARRGGBB words (BitmapData's pixels), deflated in bands of rows, so
// that reading one back is a single pass of inflation straight into the
// bitmap's pixels, the bands spread over a few threads.
//
// Layout, integers little-endian:
//   u32 "TPX1"   u32 width   u32 height   u32 rows per band   u32 bands
//   u32 compressed size of each band, then the bands' zlib streams in order.
// A band holds its rows' words, each word little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"

namespace platform {

class PackedPixels {
public:
    static constexpr int ROWS_PER_BAND = 64;

    // The packed form of width x height words (row after row).
    static std::vector<unsigned char> pack(const uint32_t* words, int width, int height);

    // The width and height the bytes declare; false when they are not
    // packed pixels.
    static bool size(std::span<const unsigned char> bytes, int& width, int& height);
    // The picture, or null (with a trace line) when the bytes are damaged
    // or cut short. At most `threads` threads inflate bands at once.
    static core::types::Ref<BitmapData> unpack(std::span<const unsigned char> bytes, int threads = 4);
};

}  // namespace platform
