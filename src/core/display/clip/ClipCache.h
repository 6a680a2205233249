#pragma once
// One image region: a bitmap of its own, or a bitmap index of the image
// store, with the region's corner and size in that bitmap.
//
// The bitmap is held as an opaque handle here; the image store gives the
// records out (through IImageSource) and knows the bitmaps' class.

#include "core/types/RefCounted.h"

namespace core::display::clip {

class ClipCache : public core::types::RefCounted {
public:
    ClipCache(core::types::Ref<core::types::RefCounted> image, int image_index, double x, double y, double width,
              double height)
        : image(std::move(image)), image_index(image_index), x(x), y(y), width(width), height(height) {}

    // The region's own bitmap, when it has one.
    core::types::Ref<core::types::RefCounted> get_image() const { return image; }

    core::types::Ref<core::types::RefCounted> image;
    // The image store's bitmap holding the region, when `image` is null.
    int image_index;
    double x;
    double y;
    double width;
    double height;
};

}  // namespace core::display::clip
