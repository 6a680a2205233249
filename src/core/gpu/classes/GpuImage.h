#pragma once
// A node's picture on the GPU layer: one region of an atlas (on this back
// end a region's bitmap index is its atlas index), made by the bridge's
// `createImage` from the image index, the atlas index, the atlas bitmap and
// the region's corner and size.
//
// The atlas bitmap is fetched only when the atlas does not exist yet: once
// it does, the layer ignores the bitmap, and fetching it would make the
// image store rebuild the copy it released.

#include <functional>

#include "core/gpu/classes/GpuDisplayObject.h"
#include "platform/BitmapData.h"

namespace core::gpu::classes {

class GpuImage : public GpuDisplayObject {
public:
    // Where the picture lies: the atlas, the rectangle in it, and how to get
    // the atlas bitmap (through the image store).
    struct Region {
        int image_index = 0;
        double x = 0, y = 0, width = 0, height = 0;
        std::function<core::types::Ref<platform::BitmapData>()> bitmap;
    };

    GpuImage(core::types::Ref<GpuBridge> bridge, core::display::Clip* clip, int index, const Region& region);

    const int index;
};

}  // namespace core::gpu::classes
