#pragma once
// Decoding of pictures that come from outside the program (downloads), with
// decoders made for hostile input: PNG with libspng, JPEG with libjpeg-turbo.
// Nothing else is decoded: the kind is known by the file's first bytes, and
// any other kind (GIF among them) is refused before a decoder sees it.
//
// Every limit is set in the decoder itself, so a header that lies cannot
// make it allocate or work beyond them: the sides and the pixel count of
// the picture, the size of a PNG chunk and of the ancillary data kept, the
// number of JPEG scans and warnings, and the time taken (checked row by
// row). A damaged, cut or over-limit file gives no picture and a short
// reason that names no address. Safe to call on any thread; the calls share
// nothing.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"

namespace platform {

class PictureDecoder {
public:
    enum class Kind { Png, Jpeg };

    struct Limits {
        int maxSide = BitmapData::MAX_SIDE;
        int64_t maxPixels = BitmapData::MAX_PIXELS;
        // Largest PNG chunk, and largest total of ancillary chunk data kept.
        std::size_t maxChunkBytes = std::size_t(4) << 20;
        std::size_t maxAncillaryBytes = std::size_t(1) << 20;
        // JPEG: scans of a progressive file, and warnings of a damaged one.
        int maxScans = 100;
        int maxWarnings = 100;
        // Wall time for the whole decode.
        std::chrono::milliseconds timeLimit{2000};
    };

    // PNG or JPEG by the first bytes (the PNG signature; FF D8 FF); none for
    // anything else.
    static std::optional<Kind> kindOf(const uint8_t* bytes, std::size_t size);

    // The picture, or null with `why` set.
    static core::types::Ref<BitmapData> decode(const uint8_t* bytes, std::size_t size, const Limits& limits,
                                               std::string& why);
};

}  // namespace platform
