/*
 * Makes the GPU layer's node containers: all share the one bridge built from `gpu` here, so the
 * operation lookup is not repeated per sprite.
 */
#include "core/gpu/classes/GpuDisplayBackend.h"

namespace core::gpu::classes {

using core::types::make;
using core::types::Object;
using core::types::Ref;

GpuDisplayBackend::GpuDisplayBackend(Ref<Object> gpu) : bridge_(make<GpuBridge>(std::move(gpu))) {}

Ref<core::display::IDisplayObject> GpuDisplayBackend::createContainer() {
    auto container = make<GpuSprite>(bridge_);
    // The inner sprite must go in first, since GpuSprite counts a node's child i from position i +
    // 1.
    container->addChild(make<GpuSprite>(bridge_));
    return container;
}

}  // namespace core::gpu::classes
