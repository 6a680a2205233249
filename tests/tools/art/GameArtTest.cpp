// The game's own catalogue and the embedded atlases made from it.

#include <gtest/gtest.h>

#include <cstring>

#include "config/ArtData.h"
#include "platform/PackedPixels.h"
#include "tools/art/AtlasLayout.h"
#include "tools/art/Catalogue.h"

using tools::art::AtlasLayout;
using tools::art::Catalogue;

// Builds the layout from the real catalogue and compares it with figures written out by hand, so a
// change to the catalogue that moves or resizes art must change them too. The check on ok() comes
// first and is fatal, because the loops below index the regions directly.
TEST(GameArt, CatalogueHoldsEveryPictureAndEveryRuleHolds) {
    Catalogue c = Catalogue::load(TOL_ART_CATALOGUE);
    AtlasLayout layout = AtlasLayout::build(c);
    ASSERT_TRUE(layout.ok()) << layout.errors.front();
    ASSERT_EQ(c.pictures.size(), 417u);
    ASSERT_EQ(c.atlases.size(), 20u);
    // Wanted regions per atlas, in atlas order. They add up to the 417 pictures asserted above, so
    // a picture that moves between atlases fails two entries even though the total still holds.
    const int regions[20] = {1, 1, 1, 1, 57, 19, 9, 13, 20, 37, 76, 95, 14, 50, 14, 2, 2, 2, 2, 1};
    for (int a = 0; a < 20; ++a) {
        int n = 0;
        for (auto& r : layout.regions) n += r.atlas == a;
        EXPECT_EQ(n, regions[a]) << "atlas " << a;
        // Atlases 0 to 3 are 640 by 1136, 4 to 18 are 1024 square, and 19 is 512 square.
        int w = a < 4 ? 640 : a < 19 ? 1024 : 512, h = a < 4 ? 1136 : w;
        EXPECT_EQ(c.atlases[a].width, w);
        EXPECT_EQ(c.atlases[a].height, h);
    }
    struct Row {
        int index, atlas, x, y, w, h;
    };
    // Pictures as large as their atlas start at (0, 0), while smaller ones start at the 3-pixel
    // margin. Pictures 89 to 91 sit in atlases 2, 3 and 1, so atlas numbers do not follow picture
    // numbers.
    const Row telling[] = {{0, 0, 0, 0, 640, 1136},  {89, 2, 0, 0, 640, 1136}, {90, 3, 0, 0, 640, 1136},
                           {91, 1, 0, 0, 640, 1136}, {92, 12, 3, 3, 640, 843}, {365, 19, 3, 3, 484, 484}};
    for (const Row& t : telling) {
        const auto& r = layout.regions[t.index];
        EXPECT_EQ(r.atlas, t.atlas) << t.index;
        EXPECT_EQ(r.x, t.x) << t.index;
        EXPECT_EQ(r.y, t.y) << t.index;
        EXPECT_EQ(r.width, t.w) << t.index;
        EXPECT_EQ(r.height, t.h) << t.index;
    }
    // The eight 618 by 483 panels go two to an atlas in 15 to 18. Stacked with three 3-pixel gaps,
    // two need 975 of the 1024 pixels; side by side they would need 1245.
    int panels[20] = {};
    for (int i : {343, 349, 352, 359, 360, 361, 366, 379}) {
        const auto& r = layout.regions[i];
        EXPECT_EQ(r.width, 618);
        EXPECT_EQ(r.height, 483);
        ++panels[r.atlas];
    }
    for (int a = 15; a <= 18; ++a) EXPECT_EQ(panels[a], 2) << "atlas " << a;
    // Counts by exact size, whatever the atlas; the three square portrait sizes share one total.
    int pieces = 0, portraits = 0, wide = 0;
    for (auto& r : layout.regions) {
        pieces += r.width == 80 && r.height == 80;
        portraits += (r.width == 70 && r.height == 70) || (r.width == 120 && r.height == 120) || (r.width == 58 && r.height == 58);
        wide += r.width == 314 && r.height == 96;
    }
    EXPECT_EQ(pieces, 25);
    EXPECT_EQ(portraits, 96);
    EXPECT_EQ(wide, 20);
}

// Lays the catalogue out afresh and compares it row by row with the embedded tables, which catches
// tables left behind by a catalogue change. The count assertions stop the test before a loop could
// index past a shorter table.
TEST(GameArt, EmbeddedTablesMatchTheLayout) {
    AtlasLayout layout = AtlasLayout::build(Catalogue::load(TOL_ART_CATALOGUE));
    ASSERT_TRUE(layout.ok());
    ASSERT_EQ(config::ArtData::regionCount(), 417);
    for (int i = 0; i < 417; ++i) {
        const auto& e = config::ArtData::regions()[i];
        const auto& r = layout.regions[i];
        EXPECT_TRUE(e.atlas == r.atlas && e.x == r.x && e.y == r.y && e.width == r.width && e.height == r.height) << i;
    }
    ASSERT_EQ(config::ArtData::sheetCount(), 20);
    for (int a = 0; a < 20; ++a) {
        const auto& s = config::ArtData::sheets()[a];
        // Packed pixels of the atlas's size.
        int w = 0, h = 0;
        ASSERT_TRUE(platform::PackedPixels::size({s.packed, s.size}, w, h)) << a;
        EXPECT_EQ(w, s.width) << a;
        EXPECT_EQ(h, s.height) << a;
    }
}
