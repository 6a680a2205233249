#pragma once
// Where drawables find their pictures: the region of an image index and the
// bitmap of a bitmap index. The image store installs itself here at
// start-up; tests install a table of their own. With none installed, no
// image has a region, and pictures show nothing.

#include "core/display/clip/ClipCache.h"
#include "core/types/RefCounted.h"
#include "core/types/Value.h"
#include "platform/BitmapData.h"
#include "platform/Service.h"

namespace core::display::clip {

class IImageSource : public platform::Service<IImageSource> {
public:
    // The region of the image index, or null when there is none.
    virtual core::types::Ref<ClipCache> getImageByIndex(int index) = 0;
    // The bitmap of the bitmap index (made on demand), or null.
    virtual core::types::Ref<platform::BitmapData> getBitmapData(int index) = 0;
    // The pixels of the bitmap index for the GPU layer: its bitmap, or a
    // form the GPU layer reads into a texture without a copy of the whole
    // (platform::PackedPixels::Bands).
    virtual core::types::Value getPixels(int index) { return core::types::Value(getBitmapData(index)); }
};

}  // namespace core::display::clip
