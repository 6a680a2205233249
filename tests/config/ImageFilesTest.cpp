// The image registry as the image store reads it: a picture class and size
// per atlas, a region per image index, and the atlases of each root frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/ImageBitmap.h"
#include "config/ImageFiles.h"
#include "core/utils/ClassUtils.h"
#include "platform/PackedPixels.h"

namespace {

using config::ImageBitmap;
using config::ImageFiles;
using core::types::Array;
using core::types::Ref;
using core::types::Value;
using core::utils::Class;
using core::utils::ClassUtils;

// Flattens one table row into plain integers; the value must hold an Array, as its items are read
// without a check.
std::vector<int> ints(const Value& list) {
    std::vector<int> out;
    for (const Value& v : list.as<Array>()->items) out.push_back(v.toInt());
    return out;
}

TEST(ImageFiles, EachAtlasHasItsPictureClassAndSize) {
    ASSERT_EQ(ImageFiles::class_list->items.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const auto& row = ImageFiles::class_list->items[i].as<Array>()->items;
        ASSERT_EQ(row.size(), 5u);
        Ref<Class> cls = row[0].as<Class>();
        ASSERT_TRUE(cls) << i;
        EXPECT_EQ(cls->name, "ImageBitmap" + std::to_string(i));
        // Looking the class up by name must give the same class object as the row, not just one
        // with an equal name.
        EXPECT_EQ(ClassUtils::forName(cls->name), cls);
        // Atlases 0 to 3 are 640 by 1136, 4 to 18 are 1024 square, and 19 is 512 square.
        const int w = i < 4 ? 640 : i < 19 ? 1024 : 512;
        const int h = i < 4 ? 1136 : i < 19 ? 1024 : 512;
        EXPECT_EQ(row[1].toInt(), w);
        EXPECT_EQ(row[2].toInt(), h);
        EXPECT_EQ(row[3].toBool(), true);
        EXPECT_EQ(row[4].toInt(), 0);
        // Made with the row's four values, as the image store makes it.
        Ref<ImageBitmap> bitmap = ClassUtils::createInstance(cls, {row[1], row[2], row[3], row[4]}).as<ImageBitmap>();
        ASSERT_TRUE(bitmap);
        // The index is not among the constructor arguments, so each picture class has to supply
        // its own.
        EXPECT_EQ(bitmap->atlas, i);
        EXPECT_EQ(bitmap->width, w);
        EXPECT_EQ(bitmap->height, h);
        EXPECT_TRUE(bitmap->transparent);
        // The size is read from the packed picture itself and must match the table, otherwise
        // regions checked against the table could lie outside the real pixels.
        int packedW = 0, packedH = 0;
        ASSERT_TRUE(platform::PackedPixels::size(bitmap->packed(), packedW, packedH)) << "atlas " << i;
        EXPECT_EQ(packedW, w) << "atlas " << i;
        EXPECT_EQ(packedH, h) << "atlas " << i;
    }
}

TEST(ImageFiles, EveryImageIndexHasARegionInsideItsAtlas) {
    ASSERT_EQ(ImageFiles::params->items.size(), 417u);
    struct Case {
        int index;
        // The atlas number, then x, y, width and height within that atlas. Index 90 is the whole
        // of atlas 3, while index 92 starts at 3, 3 in atlas 12.
        std::vector<int> row;
    } telling[] = {
        {0, {0, 0, 0, 640, 1136}},  {89, {2, 0, 0, 640, 1136}}, {90, {3, 0, 0, 640, 1136}},
        {91, {1, 0, 0, 640, 1136}}, {92, {12, 3, 3, 640, 843}}, {365, {19, 3, 3, 484, 484}},
    };
    for (const Case& c : telling) EXPECT_EQ(ints(ImageFiles::params->items[c.index]), c.row) << c.index;
    for (std::size_t i = 0; i < ImageFiles::params->items.size(); ++i) {
        const std::vector<int> r = ints(ImageFiles::params->items[i]);
        ASSERT_EQ(r.size(), 5u);
        // Both bounds are asserted, not just expected, because the number is used as an index into
        // the atlas list right after.
        ASSERT_GE(r[0], 0);
        ASSERT_LT(r[0], 20);
        const auto& atlas = ImageFiles::class_list->items[r[0]].as<Array>()->items;
        EXPECT_GT(r[3], 0) << i;
        EXPECT_GT(r[4], 0) << i;
        // The right edge may touch the atlas border but not pass it. For index 365 it is 3 + 484 =
        // 487, within the 512 of atlas 19.
        EXPECT_LE(r[1] + r[3], atlas[1].toInt()) << i;
        EXPECT_LE(r[2] + r[4], atlas[2].toInt()) << i;
    }
}

TEST(ImageFiles, RootFramesListTheAtlasesTheirScreensNeed) {
    ASSERT_EQ(ImageFiles::by_frames->items.size(), 43u);
    std::vector<int> joined;
    for (int f = 0; f < 43; ++f) {
        const std::vector<int> list = ints(ImageFiles::by_frames->items[f]);
        // Only these five frames list atlases; the other entries must exist but be empty, so that
        // a frame number can index the table directly.
        const bool shown = f == 1 || f == 2 || f == 20 || f == 22 || f == 42;
        EXPECT_EQ(!list.empty(), shown) << "frame " << f;
        // Atlas 0 is needed by every frame that lists anything.
        if (shown) {
            EXPECT_NE(std::find(list.begin(), list.end(), 0), list.end()) << "frame " << f;
        }
        // Keeps the first appearance of each atlas and skips repeats, so the order follows the
        // frames: frame 1 gives 0 and 4, and later frames add only what is new.
        for (int a : list)
            if (std::find(joined.begin(), joined.end(), a) == joined.end()) joined.push_back(a);
    }
    // What the intro's loader asks for: all 20 atlases, each once.
    EXPECT_EQ(joined, (std::vector<int>{0, 4, 6, 8, 7, 5, 9, 2, 3, 1, 12, 11, 10, 13, 14, 18, 15, 16, 17, 19}));
    EXPECT_EQ(ints(ImageFiles::by_frames->items[1]), (std::vector<int>{0, 4}));
}

}  // namespace
