#pragma once
// Where a drawable finds the region of an image index: the image store
// installs itself here at start-up; tests install a table of their own.
// With none installed, no image has a region, and pictures show nothing.

#include "core/display/clip/ClipCache.h"
#include "core/types/RefCounted.h"
#include "platform/Service.h"

namespace core::display::clip {

class IImageSource : public platform::Service<IImageSource> {
public:
    // The region of the image index, or null when there is none.
    virtual core::types::Ref<ClipCache> getImageByIndex(int index) = 0;
};

}  // namespace core::display::clip
