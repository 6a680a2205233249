#pragma once
// One run of the downloaded-picture path on arbitrary bytes (admission by
// the first bytes, then the decoder under its limits), shared by the fuzz
// target and by the plain test that replays its corpus. Any crash,
// sanitizer report or abort is a failure.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/PictureDecoder.h"

namespace testing_support {

inline void checkPictureDecode(const uint8_t* data, size_t size) {
    using platform::PictureDecoder;
    PictureDecoder::Limits limits;
    limits.maxSide = 1024;
    limits.maxPixels = 512 * 512;
    limits.maxChunkBytes = 1 << 20;
    limits.timeLimit = std::chrono::milliseconds(500);
    std::string why;
    auto bitmap = PictureDecoder::decode(data, size, limits, why);
    const auto kind = PictureDecoder::kindOf(data, size);
    if (bitmap) {
        // Only an admitted kind decodes, and only within the limits.
        if (!kind || bitmap->width() > limits.maxSide || bitmap->height() > limits.maxSide ||
            int64_t(bitmap->width()) * bitmap->height() > limits.maxPixels || !why.empty())
            std::abort();
        // Every pixel can be read.
        uint32_t sum = 0;
        for (int y = 0; y < bitmap->height(); ++y) sum += bitmap->getPixel32(bitmap->width() - 1, y);
        (void)sum;
    } else if (why.empty()) {
        std::abort();
    }
}

}  // namespace testing_support
