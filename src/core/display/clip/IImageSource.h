#pragma once
// Where drawables find their pictures: the region of an image index and the
// bitmap of a bitmap index. The image store installs itself here at
// start-up; tests install a table of their own. With none installed, no
// image has a region, and pictures show nothing.

#include "core/display/clip/ClipCache.h"
#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"
#include "platform/Service.h"

namespace core::display::clip {

class IImageSource : public platform::Service<IImageSource> {
public:
    // The region of the image index, or null when there is none.
    virtual core::types::Ref<ClipCache> getImageByIndex(int index) = 0;
    // The bitmap of the bitmap index (made on demand), or null.
    virtual core::types::Ref<platform::BitmapData> getBitmapData(int index) = 0;
};

}  // namespace core::display::clip
