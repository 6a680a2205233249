#pragma once
// The blend modes of the GPU layer as SDL blend factors for premultiplied
// colours (every texture of the layer holds premultiplied pixels), chosen
// to match the native display list's compositing over an opaque window.

#include <SDL.h>

#include "platform/BlendMode.h"

namespace modules::gpu::framework {

class BlendModes {
public:
    // "normal" for the modes that have no factor form here.
    static SDL_BlendMode toSdl(platform::BlendMode mode);
};

}  // namespace modules::gpu::framework
