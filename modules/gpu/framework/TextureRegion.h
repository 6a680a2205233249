#pragma once
// A rectangle of a texture, in the texture's pixels: what one image shows.

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/Texture.h"

namespace modules::gpu::framework {

struct TextureRegion {
    core::types::Ref<Texture> texture;
    double x = 0, y = 0, width = 0, height = 0;
};

}  // namespace modules::gpu::framework
