#pragma once
// The image registry. Every picture a screen shows is named by its image
// index; the registry turns the index into a region of one of the texture
// atlases, names each atlas's picture class, and lists for each root frame
// the atlases that the screens entering on it need.
//
//   class_list  one row per atlas: [picture class (ImageBitmapN), width,
//               height, true, 0]; the last four are the class's arguments
//   params      one row per packed picture's image index: [atlas, x, y,
//               width, height] in pixels from the atlas's top-left corner;
//               an untyped view of `regions`, for code that asks for rows
//               (the image store reads `regions`, and keeps the pictures
//               downloaded at run time in a list of its own)
//   by_frames   one list of atlas indices per root frame
//
// The tables are filled before the program's main entry runs and do not
// change afterwards.

#include <span>

#include "config/ArtData.h"
#include "core/types/Array.h"

namespace config {

class ImageFiles {
public:
    static core::types::Ref<core::types::Array> class_list;
    static core::types::Ref<core::types::Array> params;
    static core::types::Ref<core::types::Array> by_frames;

    // The packed pictures' regions, typed, by image index: the generated
    // table (a test may put a table of its own in place for a while).
    static std::span<const ArtData::Region> regions;

    // ---- The generated tables behind the three ----------------------------
    struct AtlasSize {
        int width;
        int height;
    };
    // Packed pictures.
    static int pictureCount();
    // By atlas index.
    static std::span<const AtlasSize> atlasSizes();
    // By root frame.
    static std::span<const std::span<const int>> frameAtlases();
};

}  // namespace config
