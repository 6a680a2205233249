/*
 * Keeps what a node draws as plain state and answers size and text layout queries from it.
 * setImage or setTextField picks the type, and the size getters then read the image region or the
 * box fields accordingly.
 */
#include "core/display/clip/Graphics.h"

#include "core/display/clip/IImageSource.h"
#include "core/types/Numbers.h"

namespace core::display::clip {

Graphics::Graphics(int i) {
    setImage(i);
}

void Graphics::setImage(int i) {
    if (i < 0) return;
    type = TYPE_IMAGE;
    index = i;
    IImageSource* source = IImageSource::current();
    image = source ? source->getImageByIndex(i) : nullptr;
    // A missing store and an index without a region both end here, so TYPE_IMAGE always comes with
    // a non-null image; index keeps the requested number.
    if (!image) type = TYPE_NONE;
}

void Graphics::setTextField(const std::string& t, const std::string& c, const std::string& f, int s, double w,
                            double h, const std::string& a, bool input, bool m, int mc) {
    type = input ? TYPE_INPUT_TEXT : TYPE_DYNAMIC_TEXT;
    text = t;
    color = c;
    font = f;
    size = s;
    width = w;
    height = h;
    align = a;
    multiline = m;
    max_chars = mc;
}

double Graphics::get_width() const {
    if (type == TYPE_IMAGE) return image ? image->width : 0;
    return width;
}

double Graphics::get_height() const {
    if (type == TYPE_IMAGE) return image ? image->height : 0;
    return height;
}

double Graphics::getTextOffsetX() const {
    // For a box 200 wide, center gives 100 and right gives 200.
    if (align == ALIGN_CENTER) return width / 2;
    if (align == ALIGN_RIGHT) return width;
    return 0;
}

std::string Graphics::getFontName() const {
    return core::types::Numbers::toText(size) + "px " + font;
}

}  // namespace core::display::clip
