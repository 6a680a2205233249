#include "config/ImageBitmap.h"

#include "config/ArtData.h"

namespace config {

std::span<const unsigned char> ImageBitmap::png() const {
    if (atlas < 0 || atlas >= ArtData::sheetCount()) return {};
    const ArtData::Sheet& s = ArtData::sheets()[atlas];
    return {s.png, s.size};
}

}  // namespace config
