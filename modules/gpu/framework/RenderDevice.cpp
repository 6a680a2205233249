/*
 * Puts pictures into SDL textures on the renderer it was given and keeps a list of the `Texture`
 * objects that live there. The list holds plain pointers and owns nothing: textures enter it and
 * leave it by themselves. After a device reset, `restore` walks the list so that they make their
 * pixels again. `shutdown` frees their device textures and forgets the renderer, after which both
 * uploads return null.
 */
#include "modules/gpu/framework/RenderDevice.h"

#include <algorithm>
#include <vector>

#include "core/utils/Trace.h"
#include "modules/gpu/framework/Texture.h"

namespace modules::gpu::framework {

RenderDevice::~RenderDevice() { shutdown(); }

namespace {

// Premultiplied 0xAARRGGBB words in the machine's order: SDL's ARGB8888.
SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        TRACE("GPU layer: no texture of ", width, " x ", height, ": ", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

SDL_Texture* RenderDevice::upload(const platform::BitmapData& picture) {
    if (!renderer_ || picture.empty()) return nullptr;
    SDL_Texture* t = makeTexture(renderer_, picture.width(), picture.height());
    if (t && SDL_UpdateTexture(t, nullptr, picture.pixels(), picture.stride()) != 0)
        TRACE("GPU layer: texture upload failed: ", SDL_GetError());
    return t;
}

SDL_Texture* RenderDevice::upload(const platform::PackedPixels::Bands& picture) {
    if (!renderer_ || picture.width() <= 0 || picture.height() <= 0) return nullptr;
    const int width = picture.width();
    SDL_Texture* t = makeTexture(renderer_, width, picture.height());
    if (!t) return nullptr;
    bool failed = false;
    int done = 0;
    const bool whole = picture.read([&](int y, int rows, const uint32_t* words) {
        const SDL_Rect band{0, y, width, rows};
        // The pitch counts bytes, four to a word: a band 100 pixels wide has rows of 400.
        if (!failed && SDL_UpdateTexture(t, &band, words, width * 4) != 0) {
            failed = true;
            TRACE("GPU layer: texture upload failed: ", SDL_GetError());
        }
        done = y + rows;
    });
    if (!whole) {
        // What the bands did not bring shows nothing.
        const std::vector<uint32_t> clear(size_t(width) * platform::PackedPixels::ROWS_PER_BAND, 0);
        // A new texture's contents are undefined, so the rows that never came are written as
        // zeros. With bands of 16 rows, say, and 16 of 40 rows read, this clears rows 16 to 31,
        // then 32 to 39.
        for (int y = done; y < picture.height(); y += platform::PackedPixels::ROWS_PER_BAND) {
            const SDL_Rect band{0, y, width, std::min(platform::PackedPixels::ROWS_PER_BAND, picture.height() - y)};
            SDL_UpdateTexture(t, &band, clear.data(), width * 4);
        }
    }
    return t;
}

void RenderDevice::drop(Texture* t) {
    // A texture disposed of drops itself again when it is destroyed, and `shutdown` empties the
    // list, so not finding it is normal.
    auto it = std::find(textures_.begin(), textures_.end(), t);
    if (it != textures_.end()) textures_.erase(it);
    ++revision_;
}

bool RenderDevice::restore() {
    if (!renderer_) return false;
    ++revision_;
    // Made again by the next `settle`.
    if (texel_) SDL_DestroyTexture(texel_);
    texel_ = nullptr;
    bool ok = true;
    // A copy: a source may make or drop textures.
    const std::vector<Texture*> list = textures_;
    // Each pointer is looked up in the live list before use, as an earlier source may have
    // destroyed that texture. `t->restore()` stands left of `&&`, so one failure does not keep the
    // others from being restored.
    for (Texture* t : list)
        if (std::find(textures_.begin(), textures_.end(), t) != textures_.end()) ok = t->restore() && ok;
    return ok;
}

void RenderDevice::settle() {
    // Without a current OpenGL context there is no `glFinish` to call, and nothing is done.
    if (!renderer_ || !SDL_GL_GetCurrentContext()) return;
    using Finish = void (*)();
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (!finish) return;
    // SDL batches its commands; they must reach OpenGL before `glFinish` can wait for them.
    SDL_RenderFlush(renderer_);
    finish();
    SDL_RenderClear(renderer_);
    if (!texel_) {
        texel_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const uint32_t clear = 0;
        if (texel_) SDL_UpdateTexture(texel_, nullptr, &clear, 4);
    }
    if (texel_) {
        const SDL_Rect at{0, 0, 1, 1};
        SDL_RenderCopy(renderer_, texel_, nullptr, &at);
    }
    SDL_RenderFlush(renderer_);
    finish();
}

void RenderDevice::shutdown() {
    // Makes a second call harmless: the destructor calls this again after an explicit shutdown.
    if (!renderer_) return;
    if (texel_) SDL_DestroyTexture(texel_);
    texel_ = nullptr;
    const std::vector<Texture*> list = textures_;
    // `freeTexture` leaves the list alone; the objects live on without a device texture.
    for (Texture* t : list) t->freeTexture();
    textures_.clear();
    ++revision_;
    renderer_ = nullptr;
}

}  // namespace modules::gpu::framework
