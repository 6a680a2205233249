#pragma once
// Picture decoding with SDL2_image. Needs no window: it may be used before
// the stage opens and on a machine without a display.

#include "platform/BitmapDecoder.h"

namespace platform::sdl {

class SdlBitmapDecoder : public BitmapDecoder {
public:
    core::types::Ref<BitmapData> decode(const uint8_t* bytes, std::size_t size,
                                        int64_t maxPixels = BitmapData::MAX_PIXELS) override;
};

}  // namespace platform::sdl
