#pragma once
// The root object of the GPU framework: a sprite that the framework makes
// once when it starts. Every node tree shown on the GPU layer hangs below
// it (GpuRoot's `addInRoot`).

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/Sprite.h"

namespace modules::gpu {

class GpuGameRoot : public framework::Sprite {
public:
    // Stores itself in `game_root`.
    GpuGameRoot();

    // The instance the framework made; cleared again by GpuRoot's `remove`.
    static inline core::types::Ref<GpuGameRoot> game_root;
};

}  // namespace modules::gpu
