#include "modules/gpu/framework/Texture.h"

namespace modules::gpu::framework {

using core::types::Ref;

Texture::Texture(Ref<RenderDevice> device, const platform::BitmapData& picture, Source source)
    : device_(std::move(device)), source_(std::move(source)), width_(picture.width()), height_(picture.height()) {
    if (!device_ || !device_->alive()) return;
    texture_ = device_->upload(picture);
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
    texture_ = nullptr;
}

void Texture::dispose() {
    disposed_ = true;
    source_ = nullptr;
    freeTexture();
    if (device_) device_->drop(this);
}

bool Texture::restore() {
    freeTexture();
    if (disposed_ || !source_ || !device_->alive()) return true;
    Ref<platform::BitmapData> picture = source_();
    if (!picture || picture->empty()) return true;  // nothing to show, the device is fine
    width_ = picture->width();
    height_ = picture->height();
    texture_ = device_->upload(*picture);
    return texture_ != nullptr;
}

}  // namespace modules::gpu::framework
