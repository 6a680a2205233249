#pragma once
// The display back end of the GPU layer: node containers are GpuSprites
// over the GPU bridge module's root, each made with its empty inner sprite
// at position 0; a node's picture and text are a GpuImage and a
// GpuTextField added to its container after the inner sprite.
//
//   GpuDisplayBackend backend(Stage::gpu);   // looks the operations up once
//   IDisplayBackend::install(&backend);

#include "core/display/IDisplayBackend.h"
#include "core/gpu/classes/GpuBridge.h"
#include "core/gpu/classes/GpuImage.h"
#include "core/gpu/classes/GpuSprite.h"
#include "core/gpu/classes/GpuTextField.h"

namespace core::gpu::classes {

class GpuDisplayBackend : public core::display::IDisplayBackend {
public:
    explicit GpuDisplayBackend(core::types::Ref<core::types::Object> gpu);

    // A node's container, holding its inner sprite.
    core::types::Ref<core::display::IDisplayObject> createContainer() override;
    // A node's picture and text; the caller adds them to its container.
    core::types::Ref<GpuImage> createImage(core::display::Clip* clip, int index, const GpuImage::Region& region);
    core::types::Ref<GpuTextField> createTextField(core::display::Clip* clip, const GpuTextField::Format& format);

    const core::types::Ref<GpuBridge>& bridge() const { return bridge_; }

private:
    core::types::Ref<GpuBridge> bridge_;
};

}  // namespace core::gpu::classes
