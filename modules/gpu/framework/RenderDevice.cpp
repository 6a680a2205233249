#include "modules/gpu/framework/RenderDevice.h"

#include <algorithm>

#include "core/utils/Trace.h"
#include "modules/gpu/framework/Texture.h"

namespace modules::gpu::framework {

RenderDevice::~RenderDevice() { shutdown(); }

SDL_Texture* RenderDevice::upload(const platform::BitmapData& picture) {
    if (!renderer_ || picture.empty()) return nullptr;
    // Premultiplied 0xAARRGGBB words in the machine's order: SDL's ARGB8888.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       picture.width(), picture.height());
    if (!t) {
        TRACE("GPU layer: no texture of ", picture.width(), " x ", picture.height(), ": ", SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(t, nullptr, picture.pixels(), picture.stride()) != 0)
        TRACE("GPU layer: texture upload failed: ", SDL_GetError());
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void RenderDevice::drop(Texture* t) {
    auto it = std::find(textures_.begin(), textures_.end(), t);
    if (it != textures_.end()) textures_.erase(it);
    ++revision_;
}

bool RenderDevice::restore() {
    if (!renderer_) return false;
    ++revision_;
    bool ok = true;
    // A copy: a source may make or drop textures.
    const std::vector<Texture*> list = textures_;
    for (Texture* t : list)
        if (std::find(textures_.begin(), textures_.end(), t) != textures_.end()) ok = t->restore() && ok;
    return ok;
}

void RenderDevice::settle() {
    if (!renderer_ || !SDL_GL_GetCurrentContext()) return;
    using Finish = void (*)();
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (!finish) return;
    SDL_RenderFlush(renderer_);
    finish();
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
    finish();
}

void RenderDevice::shutdown() {
    if (!renderer_) return;
    const std::vector<Texture*> list = textures_;
    for (Texture* t : list) t->freeTexture();
    textures_.clear();
    ++revision_;
    renderer_ = nullptr;
}

}  // namespace modules::gpu::framework
