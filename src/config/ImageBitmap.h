#pragma once
// The picture classes of the texture atlases: `ImageBitmapN` holds the
// packed picture of atlas N, embedded as packed pixels (platform/PackedPixels.h). Made with (width, height,
// transparent, fill colour), the values of its row of
// `ImageFiles::class_list`; the image store unpacks the bytes into a bitmap
// of that size.

#include <span>

#include "core/types/RefCounted.h"

namespace config {

class ImageBitmap : public core::types::RefCounted {
public:
    // Atlases that have a picture class.
    static constexpr int COUNT = 20;

    ImageBitmap(int atlas, int width, int height, bool transparent, int fill)
        : atlas(atlas), width(width), height(height), transparent(transparent), fill(fill) {}

    // The atlas's packed pixels; empty for an atlas the art does not have.
    std::span<const unsigned char> packed() const;

    int atlas;
    int width;
    int height;
    bool transparent;
    // 0xAARRGGBB of the pixels the picture leaves uncovered.
    int fill;
};

// One class per atlas, so that each atlas has a class handle of its own.
template <int N>
class ImageBitmapOf final : public ImageBitmap {
public:
    ImageBitmapOf(int width, int height, bool transparent, int fill)
        : ImageBitmap(N, width, height, transparent, fill) {}
};

using ImageBitmap0 = ImageBitmapOf<0>;
using ImageBitmap1 = ImageBitmapOf<1>;
using ImageBitmap2 = ImageBitmapOf<2>;
using ImageBitmap3 = ImageBitmapOf<3>;
using ImageBitmap4 = ImageBitmapOf<4>;
using ImageBitmap5 = ImageBitmapOf<5>;
using ImageBitmap6 = ImageBitmapOf<6>;
using ImageBitmap7 = ImageBitmapOf<7>;
using ImageBitmap8 = ImageBitmapOf<8>;
using ImageBitmap9 = ImageBitmapOf<9>;
using ImageBitmap10 = ImageBitmapOf<10>;
using ImageBitmap11 = ImageBitmapOf<11>;
using ImageBitmap12 = ImageBitmapOf<12>;
using ImageBitmap13 = ImageBitmapOf<13>;
using ImageBitmap14 = ImageBitmapOf<14>;
using ImageBitmap15 = ImageBitmapOf<15>;
using ImageBitmap16 = ImageBitmapOf<16>;
using ImageBitmap17 = ImageBitmapOf<17>;
using ImageBitmap18 = ImageBitmapOf<18>;
using ImageBitmap19 = ImageBitmapOf<19>;

}  // namespace config
