#include "core/gpu/classes/GpuDisplayBackend.h"

namespace core::gpu::classes {

using core::types::make;
using core::types::Object;
using core::types::Ref;

GpuDisplayBackend::GpuDisplayBackend(Ref<Object> gpu) : bridge_(make<GpuBridge>(std::move(gpu))) {}

Ref<core::display::IDisplayObject> GpuDisplayBackend::createContainer() {
    auto container = make<GpuSprite>(bridge_);
    container->addChild(make<GpuSprite>(bridge_));
    return container;
}

Ref<GpuImage> GpuDisplayBackend::createImage(core::display::Clip* clip, int index, const GpuImage::Region& region) {
    return make<GpuImage>(bridge_, clip, index, region);
}

Ref<GpuTextField> GpuDisplayBackend::createTextField(core::display::Clip* clip, const GpuTextField::Format& format) {
    return make<GpuTextField>(bridge_, clip, format);
}

}  // namespace core::gpu::classes
