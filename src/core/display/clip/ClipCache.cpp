/*
 * Takes a region's bitmap from its own reference first and otherwise asks the image source in
 * force, again on each call.
 */
#include "core/display/clip/ClipCache.h"

#include "core/display/clip/IImageSource.h"

namespace core::display::clip {

using core::types::Ref;
using platform::BitmapData;

ClipCache::ClipCache(Ref<BitmapData> image, int image_index, double x, double y, double width, double height)
    : image(std::move(image)), image_index(image_index), x(x), y(y), width(width), height(height) {
    // The parameters hide the fields, hence this->. Each side is filled separately: width 0 and
    // height 40 with a 64x32 bitmap give 64x40. Without a bitmap the missing side becomes 0.
    if (this->width <= 0 || this->height <= 0) {
        Ref<BitmapData> b = get_image();
        if (this->width <= 0) this->width = b ? b->width() : 0;
        if (this->height <= 0) this->height = b ? b->height() : 0;
    }
}

Ref<BitmapData> ClipCache::get_image() const {
    if (image) return image;
    IImageSource* source = IImageSource::current();
    return source ? source->getBitmapData(image_index) : nullptr;
}

core::types::Value ClipCache::get_pixels() const {
    if (image) return core::types::Value(image);
    IImageSource* source = IImageSource::current();
    return source ? source->getPixels(image_index) : core::types::Value();
}

}  // namespace core::display::clip
