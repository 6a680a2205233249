/*
 * Finds an atlas's packed bytes in the art table by index, without copying them.
 */
#include "config/ImageBitmap.h"

#include "config/ArtData.h"

namespace config {

std::span<const unsigned char> ImageBitmap::packed() const {
    if (atlas < 0 || atlas >= ArtData::sheetCount()) return {};
    const ArtData::Sheet& s = ArtData::sheets()[atlas];
    return {s.packed, s.size};
}

}  // namespace config
