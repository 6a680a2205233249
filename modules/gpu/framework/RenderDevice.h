#pragma once
// The drawing device of the GPU layer: the window's SDL renderer, and every
// texture made on it. When the device loses its textures (a device reset)
// each one makes its pixels again; when the layer goes, they are all freed
// before the renderer is, and the textures still held anywhere draw nothing.

#include <SDL.h>

#include <vector>

#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"
#include "platform/PackedPixels.h"

namespace modules::gpu::framework {

class Texture;

class RenderDevice : public core::types::RefCounted {
public:
    explicit RenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RenderDevice() override;

    SDL_Renderer* renderer() const { return renderer_; }
    bool alive() const { return renderer_ != nullptr; }

    // A static texture holding the premultiplied picture, filtered linearly;
    // null (traced) for an empty picture or when the device makes none.
    SDL_Texture* upload(const platform::BitmapData& picture);
    // The same from a packed picture, band by band: no copy of the whole
    // picture is made. Rows after a damaged band stay transparent (traced).
    SDL_Texture* upload(const platform::PackedPixels::Bands& picture);

    // The device reset: every texture is made again from its source. False
    // when the device could not make one (the device is unusable).
    bool restore();
    // The layer goes: every texture is freed and the renderer forgotten.
    void shutdown();
    // Has the driver give back the memory of the textures freed since the
    // last frame. A software OpenGL driver keeps a freed texture that a
    // frame drew until that work is done and new work has started, and the
    // last one drawn until another is drawn; this waits for the work,
    // draws a texel of a texture of its own where nothing shows (the back
    // buffer, which every frame clears before it draws) and waits again.
    void settle();

    // Textures alive on the device.
    int textureCount() const { return static_cast<int>(textures_.size()); }
    // Goes up whenever a texture is made, freed or made again.
    unsigned long revision() const { return revision_; }

private:
    friend class Texture;
    void add(Texture* t) {
        textures_.push_back(t);
        ++revision_;
    }
    void drop(Texture* t);
    // A texture's pixels came back.
    void touch() { ++revision_; }

    SDL_Renderer* renderer_;
    // The one texel `settle` draws; made at its first call.
    SDL_Texture* texel_ = nullptr;
    std::vector<Texture*> textures_;
    unsigned long revision_ = 0;
};

}  // namespace modules::gpu::framework
