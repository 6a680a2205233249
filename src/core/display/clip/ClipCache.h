#pragma once
// One image region: a bitmap of its own, or a bitmap index of the image
// store, with the region's corner and size in that bitmap.
//
// The image store makes the records. On the native display list a record
// holds a bitmap that is exactly the region, at (0, 0) with the bitmap's
// size; on the GPU layer it holds no bitmap, only the atlas's index and the
// region's place in it, and fetches the atlas from the store when asked.

#include "core/types/RefCounted.h"
#include "core/types/Value.h"
#include "platform/BitmapData.h"

namespace core::display::clip {

class ClipCache : public core::types::RefCounted {
public:
    // A width or height of 0 or less takes the bitmap's (`get_image`).
    ClipCache(core::types::Ref<platform::BitmapData> image, int image_index, double x, double y, double width,
              double height);

    // `image` when set, else the image store's bitmap at `image_index`
    // (made on demand); null when there is neither.
    core::types::Ref<platform::BitmapData> get_image() const;
    // The image source's pixels of the bitmap (IImageSource::getPixels).
    core::types::Value get_pixels() const;

    core::types::Ref<platform::BitmapData> image;
    // The image store's bitmap holding the region, when `image` is null.
    int image_index;
    double x;
    double y;
    double width;
    double height;
};

}  // namespace core::display::clip
