#pragma once
// Picture decoding without SDL, for headless runs and tests: PNG files only,
// read with cairo. Other kinds are refused like damaged files.

#include "platform/BitmapDecoder.h"

namespace platform::headless {

class HeadlessBitmapDecoder : public BitmapDecoder {
public:
    core::types::Ref<BitmapData> decode(const uint8_t* bytes, std::size_t size,
                                        int64_t maxPixels = BitmapData::MAX_PIXELS) override;
};

}  // namespace platform::headless
