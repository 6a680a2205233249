#include "config/ImageFiles.h"

#include <string>
#include <utility>

#include "config/ImageBitmap.h"
#include "core/utils/ClassUtils.h"
#include "core/utils/Trace.h"

#if TOL_ART_DATA
#include "config/ArtData.h"
#endif

namespace config {

using core::types::Array;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using core::utils::Class;
using core::utils::ClassUtils;

#if TOL_ART_DATA

std::span<const unsigned char> ImageBitmap::png() const {
    if (atlas < 0 || atlas >= ArtData::sheetCount()) return {};
    const ArtData::Sheet& s = ArtData::sheets()[atlas];
    return {s.png, s.size};
}

#else

// STAND-IN while the build carries no art: atlases without pictures.
std::span<const unsigned char> ImageBitmap::png() const { return {}; }

#endif

namespace {

template <int N>
Ref<Class> bitmapClass() {
    return ClassUtils::registerClass<ImageBitmapOf<N>>(
        "ImageBitmap" + std::to_string(N), [](const std::vector<Value>& a) {
            auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Value(); };
            return Value(make<ImageBitmapOf<N>>(arg(0).toInt(), arg(1).toInt(), arg(2).toBool(), arg(3).toInt()));
        });
}

template <int... N>
Ref<Class> bitmapClassOf(int atlas, std::integer_sequence<int, N...>) {
    Ref<Class> found;
    ((atlas == N ? void(found = bitmapClass<N>()) : void()), ...);
    return found;
}

Ref<Array> classList() {
    auto list = make<Array>();
    const auto sizes = ImageFiles::___atlasSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Ref<Class> cls = bitmapClassOf(int(i), std::make_integer_sequence<int, ImageBitmap::COUNT>());
        if (!cls) TRACE("atlas ", i, " has no picture class");
        list->push(make<Array>(std::initializer_list<Value>{Value(cls), sizes[i].width, sizes[i].height, true, 0}));
    }
    return list;
}

Ref<Array> row(int atlas, int x, int y, int width, int height) {
    return make<Array>(std::initializer_list<Value>{atlas, x, y, width, height});
}

Ref<Array> regions() {
    auto list = make<Array>();
#if TOL_ART_DATA
    for (int i = 0; i < ArtData::regionCount(); ++i) {
        const ArtData::Region& r = ArtData::regions()[i];
        list->push(row(r.atlas, r.x, r.y, r.width, r.height));
    }
    if (ArtData::regionCount() != ImageFiles::___pictureCount())
        TRACE("the art holds ", ArtData::regionCount(), " pictures, the image table ", ImageFiles::___pictureCount());
#else
    // STAND-IN while the build carries no art: every row a small region of a
    // packed sheet, but the four backdrops, which fill atlases 0, 2, 3, 1.
    const int backdrops[][2] = {{0, 0}, {89, 2}, {90, 3}, {91, 1}};
    for (int i = 0; i < ImageFiles::___pictureCount(); ++i) {
        int atlas = -1;
        for (const auto& b : backdrops)
            if (b[0] == i) atlas = b[1];
        if (atlas >= 0) list->push(row(atlas, 0, 0, 640, 1136));
        else list->push(row(4 + i % 15, 3 + (i / 15) % 10 * 100, 3 + i / 150 * 100, 96, 96));
    }
#endif
    return list;
}

Ref<Array> frameLists() {
    std::vector<Value> frames;
    for (std::span<const int> frame : ImageFiles::___frameAtlases())
        frames.emplace_back(make<Array>(std::vector<Value>(frame.begin(), frame.end())));
    return make<Array>(std::move(frames));
}

}  // namespace

Ref<Array> ImageFiles::class_list = classList();
Ref<Array> ImageFiles::params = regions();
Ref<Array> ImageFiles::by_frames = frameLists();

}  // namespace config
