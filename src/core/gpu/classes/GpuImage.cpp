/*
 * Builds one atlas region as a GPU object: the constructor asks the bridge whether the atlas
 * exists, makes the image accordingly and holds the handle it answers.
 */
#include "core/gpu/classes/GpuImage.h"

namespace core::gpu::classes {

using core::display::clip::ClipCache;
using core::types::Ref;
using core::types::Value;

GpuImage::GpuImage(Ref<GpuBridge> bridge, core::display::Clip* clip, int index, const ClipCache& region)
    : GpuDisplayObject(std::move(bridge), clip), index(index) {
    const int atlas = region.image_index;
    Value bitmap;
    // For an existing atlas `bitmap` stays null and still fills its place in the argument list.
    if (!call(GpuBridge::isAtlas, {atlas}).toBool()) bitmap = region.get_pixels();
    hold(call(GpuBridge::createImage, {index, atlas, bitmap, region.x, region.y, region.width, region.height}));
}

}  // namespace core::gpu::classes
