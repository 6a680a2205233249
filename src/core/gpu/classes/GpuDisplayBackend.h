#pragma once
// The display back end of the GPU layer: node containers are GpuSprites
// over the GPU bridge module's root, each made with its empty inner sprite
// at position 0; a node's picture and text are a GpuImage and a
// GpuTextField that its container makes and adds after the inner sprite.
//
//   GpuDisplayBackend backend(Stage::gpu);   // looks the operations up once
//   IDisplayBackend::install(&backend);

#include "core/display/IDisplayBackend.h"
#include "core/gpu/classes/GpuBridge.h"
#include "core/gpu/classes/GpuSprite.h"

namespace core::gpu::classes {

class GpuDisplayBackend : public core::display::IDisplayBackend {
public:
    explicit GpuDisplayBackend(core::types::Ref<core::types::Object> gpu);

    // A node's container, holding its inner sprite.
    core::types::Ref<core::display::IDisplayObject> createContainer() override;
    // Nothing: on the GPU layer the root's container goes below the GPU
    // root through the bridge's "addInRoot", which the root calls itself.
    void addToStage(const core::types::Ref<core::display::IDisplayObject>&) override {}

    const core::types::Ref<GpuBridge>& bridge() const { return bridge_; }

private:
    core::types::Ref<GpuBridge> bridge_;
};

}  // namespace core::gpu::classes
