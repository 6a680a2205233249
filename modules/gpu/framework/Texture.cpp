#include "modules/gpu/framework/Texture.h"

#include "core/utils/Trace.h"

namespace modules::gpu::framework {

using core::types::Ref;

Texture::Texture(Ref<RenderDevice> device, const platform::BitmapData& picture, Source source)
    : device_(std::move(device)), source_(std::move(source)), width_(picture.width()), height_(picture.height()) {
    if (!device_ || !device_->alive()) return;
    texture_ = device_->upload(picture);
    device_->add(this);
}

Texture::Texture(Ref<RenderDevice> device, int width, int height, Source source)
    : device_(std::move(device)), source_(std::move(source)), width_(width), height_(height) {
    if (!device_ || !device_->alive()) return;
    evicted_ = static_cast<bool>(source_);
    device_->add(this);
}

Texture::~Texture() {
    freeTexture();
    if (device_) device_->drop(this);
}

void Texture::freeTexture() {
    // The device's renderer still exists while it is alive; after its
    // shutdown every texture has been released already.
    if (texture_) SDL_DestroyTexture(texture_);
    if (silhouette_) SDL_DestroyTexture(silhouette_);
    texture_ = nullptr;
    silhouette_ = nullptr;
}

SDL_Texture* Texture::silhouette() {
    if (silhouette_ || !texture_ || no_silhouette_ || !device_ || !device_->alive()) return silhouette_;
    SDL_Renderer* r = device_->renderer();
    if (!SDL_RenderTargetSupported(r)) {
        no_silhouette_ = true;
        TRACE("GPU layer: the device draws into no texture; \"erase\" darkens instead");
        return nullptr;
    }
    SDL_Texture* s = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!s) {
        no_silhouette_ = true;
        TRACE("GPU layer: no silhouette texture: ", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture_, &mode);
    SDL_SetRenderTarget(r, s);
    // White at no opacity, then each texel's opacity taken from the picture:
    // colour = white * alpha, alpha = alpha.
    SDL_SetRenderDrawColor(r, 255, 255, 255, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(texture_,
                            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                                       SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                       SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD));
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_RenderCopy(r, texture_, nullptr, nullptr);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture_, mode);
    SDL_SetRenderTarget(r, target);
    SDL_SetTextureScaleMode(s, SDL_ScaleModeLinear);
    silhouette_ = s;
    return s;
}

void Texture::dispose() {
    disposed_ = true;
    evicted_ = false;
    source_ = nullptr;
    freeTexture();
    if (device_) device_->drop(this);
}

bool Texture::evict() {
    if (disposed_ || !source_) return false;
    // Nothing draws it (the owner's promise), so the picture does not change:
    // the device's revision stays.
    freeTexture();
    evicted_ = true;
    return true;
}

bool Texture::makeResident() {
    if (!evicted_) return texture_ != nullptr;
    if (disposed_ || !device_ || !device_->alive()) return false;
    evicted_ = false;
    restore();
    // No pixels came: still released, and a later use asks again.
    if (!texture_) evicted_ = true;
    // A picture that can be drawn now: the scene changes.
    device_->touch();
    return texture_ != nullptr;
}

bool Texture::restore() {
    freeTexture();
    if (disposed_ || evicted_ || !source_ || !device_->alive()) return true;
    const Pixels pixels = source_();
    if (const Ref<platform::BitmapData>& picture = pixels.bitmap; picture && !picture->empty()) {
        width_ = picture->width();
        height_ = picture->height();
        texture_ = device_->upload(*picture);
    } else if (const Ref<platform::PackedPixels::Bands>& bands = pixels.bands) {
        width_ = bands->width();
        height_ = bands->height();
        texture_ = device_->upload(*bands);
    } else {
        return true;  // nothing to show, the device is fine
    }
    return texture_ != nullptr;
}

}  // namespace modules::gpu::framework
