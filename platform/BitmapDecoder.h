#pragma once
// Turns the bytes of a picture file (PNG, JPEG or GIF) into a bitmap: the
// program's own packed art, embedded at build time. Pictures from outside
// (downloads) never come here: they go to PictureDecoder, whose decoders are
// made for hostile input, on the picture worker.
//
// The picture's size is read from its header first and a picture larger
// than the caller allows is refused before any pixel is decoded; so is a
// file whose header cannot be read.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"
#include "platform/Service.h"

namespace platform {

class BitmapDecoder : public Service<BitmapDecoder> {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    // The picture, or null (with a trace line) when the bytes are no
    // picture of a known kind, are damaged, or hold more than `maxPixels`
    // pixels (never more than BitmapData allows).
    virtual core::types::Ref<BitmapData> decode(const uint8_t* bytes, std::size_t size,
                                                int64_t maxPixels = BitmapData::MAX_PIXELS) = 0;

    // The width and height that a PNG, JPEG or GIF header declares; none
    // for other bytes or a header cut short.
    static std::optional<Size> peekSize(const uint8_t* bytes, std::size_t size);

    // Whether a picture of that size may be decoded under the limit.
    static bool allowed(Size s, int64_t maxPixels);
    // The declared size of a picture that may be decoded under the limit;
    // none, with a trace line, for bytes that are no picture or too large.
    static std::optional<Size> admit(const uint8_t* bytes, std::size_t size, int64_t maxPixels);
};

}  // namespace platform
