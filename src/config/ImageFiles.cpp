/*
 * Builds the three untyped image tables from the generated art data during static initialisation.
 * `classList` pairs each atlas size with a picture class registered on the spot, `regionRows`
 * turns the typed regions into rows, and `frameLists` copies the atlas indices of each root frame.
 * In all three a row's position is its key, so no row may be skipped or reordered.
 */
#include "config/ImageFiles.h"

#include <string>
#include <utility>

#include "config/ArtData.h"
#include "config/ImageBitmap.h"
#include "core/utils/ClassUtils.h"
#include "core/utils/Trace.h"

namespace config {

using core::types::Array;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using core::utils::Class;
using core::utils::ClassUtils;

namespace {

template <int N>
Ref<Class> bitmapClass() {
    return ClassUtils::registerClass<ImageBitmapOf<N>>(
        "ImageBitmap" + std::to_string(N), [](const std::vector<Value>& a) {
            // An argument the caller left out becomes an empty Value instead of a read past the
            // end.
            auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Value(); };
            return Value(make<ImageBitmapOf<N>>(arg(0).toInt(), arg(1).toInt(), arg(2).toBool(), arg(3).toInt()));
        });
}

template <int... N>
Ref<Class> bitmapClassOf(int atlas, std::integer_sequence<int, N...>) {
    // The fold compares the run-time index with each N and registers only the match: atlas 3 gives
    // ImageBitmap3, while 20 matches nothing and returns null.
    Ref<Class> found;
    ((atlas == N ? void(found = bitmapClass<N>()) : void()), ...);
    return found;
}

Ref<Array> classList() {
    auto list = make<Array>();
    const auto sizes = ImageFiles::atlasSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Ref<Class> cls = bitmapClassOf(int(i), std::make_integer_sequence<int, ImageBitmap::COUNT>());
        if (!cls) TRACE("atlas ", i, " has no picture class");
        // Pushed even without a class, so that later atlases keep their index.
        list->push(make<Array>(std::initializer_list<Value>{Value(cls), sizes[i].width, sizes[i].height, true, 0}));
    }
    return list;
}

Ref<Array> row(int atlas, int x, int y, int width, int height) {
    return make<Array>(std::initializer_list<Value>{atlas, x, y, width, height});
}

Ref<Array> regionRows() {
    auto list = make<Array>();
    for (const ArtData::Region& r : ImageFiles::regions) list->push(row(r.atlas, r.x, r.y, r.width, r.height));
    if (ArtData::regionCount() != ImageFiles::pictureCount())
        TRACE("the art holds ", ArtData::regionCount(), " pictures, the image table ", ImageFiles::pictureCount());
    return list;
}

Ref<Array> frameLists() {
    std::vector<Value> frames;
    for (std::span<const int> frame : ImageFiles::frameAtlases())
        frames.emplace_back(make<Array>(std::vector<Value>(frame.begin(), frame.end())));
    return make<Array>(std::move(frames));
}

}  // namespace

// Must stay above `params`, which is filled from it: statics in one file initialise in order of
// definition.
std::span<const ArtData::Region> ImageFiles::regions{ArtData::regions(),
                                                     static_cast<std::size_t>(ArtData::regionCount())};
Ref<Array> ImageFiles::class_list = classList();
Ref<Array> ImageFiles::params = regionRows();
Ref<Array> ImageFiles::by_frames = frameLists();

}  // namespace config
