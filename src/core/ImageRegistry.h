#pragma once
// The tables the image store reads: how to make each atlas bitmap
// (`class_list`), the region of every image index (`params`, which grows by
// one row per downloaded picture) and the atlases each root frame shows
// (`by_frames`).
//
// Until the generated image registry is in the tree, this stands in for it,
// filled from the packed art (config::ArtData): one atlas row per packed
// sheet, decoded from its PNG bytes, and one region row per image index.
// Tests may put small tables of their own in its place.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"

namespace core {

class ImageRegistry {
public:
    // One atlas: the class that makes its bitmap, and the four values it
    // is made with (width, height, transparency, fill colour).
    struct Atlas {
        using Make = std::function<core::types::Ref<platform::BitmapData>(int width, int height, bool transparent,
                                                                          uint32_t fill)>;
        Make make;
        int width = 0;
        int height = 0;
        bool transparent = true;
        uint32_t fill = 0;
    };
    // Bitmap index, x, y, width, height.
    using Region = std::array<int, 5>;

    static std::vector<Atlas> class_list;
    static std::vector<Region> params;
    static std::vector<std::vector<int>> by_frames;

    // The tables of the packed art, without downloaded rows.
    static void useArt();
};

}  // namespace core
