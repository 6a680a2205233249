#pragma once
// The game's packed pictures, embedded at build time: the region of every
// image index and the packed pixels of every atlas (platform/PackedPixels.h). The tables are made by the
// art generator from the picture catalogue.

#include <cstddef>

namespace config {

class ArtData {
public:
    struct Region {
        int atlas;
        int x;
        int y;
        int width;
        int height;
    };
    struct Sheet {
        const unsigned char* packed;
        std::size_t size;
        int width;
        int height;
    };

    static int regionCount();
    static const Region* regions();  // regionCount() rows, by image index
    static int sheetCount();
    static const Sheet* sheets();    // sheetCount() rows, by atlas index
};

}  // namespace config
