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
#include <functional>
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

    // A packed picture read band by band, for a reader that copies the rows
    // elsewhere (a device texture) and needs no bitmap of the whole picture:
    // at most a few bands' rows exist at once.
    class Bands : public core::types::RefCounted {
    public:
        // Rows `y` to `y + rows` of the picture, `width` words each, one row
        // after the other.
        using Sink = std::function<void(int y, int rows, const uint32_t* words)>;
        // Null (with a trace line) when the bytes are no packed pixels or
        // their bands do not cover the picture. The bytes must outlive it.
        static core::types::Ref<Bands> of(std::span<const unsigned char> bytes, int threads = 4);
        int width() const { return width_; }
        int height() const { return height_; }
        // Hands each band to `sink` in order, on the calling thread, while
        // up to `threads` threads (the calling one among them, while it
        // waits) inflate the next ones; at most
        // BANDS_IN_FLIGHT_PER_THREAD bands per thread are held at once.
        // False (with a trace line) at a damaged band: the bands before it
        // were handed over, none after it.
        bool read(const Sink& sink) const;
        // The most bands held at once by any read so far (for tests).
        int mostHeld() const { return most_held_; }

        static constexpr int BANDS_IN_FLIGHT_PER_THREAD = 2;

    private:
        std::span<const unsigned char> bytes_;
        std::vector<size_t> start_;
        int width_ = 0;
        int height_ = 0;
        int rows_ = 0;
        int threads_ = 1;
        mutable int most_held_ = 0;
    };
};

}  // namespace platform
