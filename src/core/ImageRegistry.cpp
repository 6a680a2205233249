/*
 * Fills the image store's three tables from the packed art, once at start-up and again whenever
 * useArt is called. An atlas row carries a function and not a bitmap, so filling the tables
 * decodes nothing; the picture is decoded when the row's function is called. Region rows are
 * copied out as plain numbers, and the lists of atlases by frame are written out here.
 */
#include "core/ImageRegistry.h"

#include "config/ArtData.h"
#include "core/utils/Trace.h"
#include "platform/BitmapDecoder.h"

namespace core {

using core::types::make;
using core::types::Ref;
using platform::BitmapData;
using platform::BitmapDecoder;

namespace {

// The embedded picture of a sheet, in a bitmap of the row's size.
Ref<BitmapData> makeSheet(int sheet, int width, int height, bool transparent, uint32_t fill) {
    Ref<BitmapData> out = make<BitmapData>(width, height, transparent, fill);
    const config::ArtData::Sheet& s = config::ArtData::sheets()[sheet];
    BitmapDecoder* decoder = BitmapDecoder::current();
    if (!decoder) {
        TRACE("no picture decoder: atlas ", sheet, " stays empty");
        return out;
    }
    Ref<BitmapData> picture = decoder->decode(s.png, s.size);
    if (!picture) {
        TRACE("atlas ", sheet, " could not be decoded");
        return out;
    }
    // A picture that matches the row in size and transparency is handed on without a copy.
    // Otherwise it is copied to the top-left corner of the blank bitmap, and pixels it does not
    // cover keep the fill.
    if (picture->width() == width && picture->height() == height && picture->transparent() == transparent)
        return picture;
    out->copyPixels(*picture, 0, 0, picture->width(), picture->height(), 0, 0);
    return out;
}

std::vector<ImageRegistry::Atlas> artAtlases() {
    std::vector<ImageRegistry::Atlas> rows;
    for (int i = 0; i < config::ArtData::sheetCount(); ++i) {
        const config::ArtData::Sheet& s = config::ArtData::sheets()[i];
        // The function holds the sheet's number by value, so it stays valid after the loop. Row i
        // must be sheet i, because regions name their atlas by that position.
        rows.push_back({[i](int w, int h, bool t, uint32_t f) { return makeSheet(i, w, h, t, f); }, s.width,
                        s.height, true, 0});
    }
    return rows;
}

std::vector<ImageRegistry::Region> artRegions() {
    std::vector<ImageRegistry::Region> rows;
    for (int i = 0; i < config::ArtData::regionCount(); ++i) {
        const config::ArtData::Region& r = config::ArtData::regions()[i];
        rows.push_back({r.atlas, r.x, r.y, r.width, r.height});
    }
    return rows;
}

// The atlases that the screens entering on each root frame show.
std::vector<std::vector<int>> artFrames() {
    // Indices run to 42, hence 43 lists; frames not set below stay empty.
    std::vector<std::vector<int>> frames(43);
    frames[1] = {0, 4};
    frames[2] = {6, 8, 0, 7, 5, 4};
    frames[20] = {9, 8, 5, 7, 6, 0};
    frames[22] = {2, 3, 1, 12, 4, 8, 11, 10, 9, 0, 5};
    frames[42] = {13, 12, 11, 0, 14, 10, 8, 18, 6, 15, 16, 17, 19, 4, 7, 9, 5};
    return frames;
}

}  // namespace

std::vector<ImageRegistry::Atlas> ImageRegistry::class_list = artAtlases();
std::vector<ImageRegistry::Region> ImageRegistry::params = artRegions();
std::vector<std::vector<int>> ImageRegistry::by_frames = artFrames();

// Replaces the tables whole, so rows added since are dropped.
void ImageRegistry::useArt() {
    class_list = artAtlases();
    params = artRegions();
    by_frames = artFrames();
}

}  // namespace core
