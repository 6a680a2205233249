#pragma once
// A node's picture on the GPU layer: one region of an atlas, made by the
// bridge's `createImage` from the image index, the region's bitmap index
// (on this back end the atlas index), the atlas bitmap and the region's
// corner and size.
//
// The atlas bitmap is fetched only while the atlas does not exist yet: once
// it does, the layer ignores the bitmap, and fetching it would make the
// image store build again the copy it released.

#include "core/display/clip/ClipCache.h"
#include "core/gpu/classes/GpuDisplayObject.h"

namespace core::gpu::classes {

class GpuImage : public GpuDisplayObject {
public:
    GpuImage(core::types::Ref<GpuBridge> bridge, core::display::Clip* clip, int index,
             const core::display::clip::ClipCache& region);

    const int index;
};

}  // namespace core::gpu::classes
