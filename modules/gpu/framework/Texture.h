#pragma once
// One picture on the drawing device. It can be disposed of at any time
// (an atlas released, the layer gone); afterwards it holds no device texture
// and whatever still refers to it draws nothing.
//
// A texture with a source makes its pixels again after a device reset; one
// without (a text's picture) is left empty then, and its owner makes a new
// one when it next draws.
//
// A texture with a source can also be released while nothing draws it
// (`evict`): it frees its device texture but stays alive, and `makeResident`
// makes it again from the source. One can be made released from the start,
// so that it takes device memory only once something draws it. A device
// reset leaves a released texture released.

#include <SDL.h>

#include <cstddef>
#include <functional>

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/RenderDevice.h"
#include "platform/BitmapData.h"

namespace modules::gpu::framework {

class Texture : public core::types::RefCounted {
public:
    // What a source gives: a bitmap, or a packed picture read band by band
    // straight into the device texture; nothing when it has no pixels.
    struct Pixels {
        Pixels() = default;
        Pixels(std::nullptr_t) {}
        Pixels(core::types::Ref<platform::BitmapData> b) : bitmap(std::move(b)) {}
        Pixels(core::types::Ref<platform::PackedPixels::Bands> p) : bands(std::move(p)) {}
        core::types::Ref<platform::BitmapData> bitmap;
        core::types::Ref<platform::PackedPixels::Bands> bands;
        // The picture's size; 0 x 0 without one.
        int width() const { return bitmap ? bitmap->width() : bands ? bands->width() : 0; }
        int height() const { return bitmap ? bitmap->height() : bands ? bands->height() : 0; }
    };
    using Source = std::function<Pixels()>;

    // Uploads the picture at once; `source` gives the pixels again after a
    // device reset.
    Texture(core::types::Ref<RenderDevice> device, const platform::BitmapData& picture, Source source = {});
    // Released from the start: no device texture until `makeResident`.
    Texture(core::types::Ref<RenderDevice> device, int width, int height, Source source);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The device texture; null once disposed of or when none could be made.
    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool disposed() const { return disposed_; }

    // Where the pixels come from from now on.
    void setSource(Source source) { source_ = std::move(source); }
    // Frees the device texture for good.
    void dispose();

    // Released: it holds no device texture now and makes it from its source
    // when asked to (`makeResident`).
    bool evicted() const { return evicted_; }
    // Frees the device texture, keeping the source. False (and nothing
    // done) for a texture without a source or one disposed of.
    bool evict();
    // Makes a released texture again from its source. True when it has a
    // device texture afterwards.
    bool makeResident();

    // The picture's shape in white: every texel white at the picture's own
    // opacity (premultiplied), made on the device from the texture at the
    // first call and kept with it; what "erase" draws, tinted with the
    // backdrop. Null when the device draws into no texture.
    SDL_Texture* silhouette();
    // The texture or its silhouette is this one.
    bool uses(const SDL_Texture* t) const { return t && (t == texture_ || t == silhouette_); }

private:
    friend class RenderDevice;
    // After a device reset. False when the device made no texture.
    bool restore();
    void freeTexture();

    core::types::Ref<RenderDevice> device_;
    Source source_;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* silhouette_ = nullptr;
    bool no_silhouette_ = false;
    int width_ = 0;
    int height_ = 0;
    bool disposed_ = false;
    bool evicted_ = false;
};

}  // namespace modules::gpu::framework
