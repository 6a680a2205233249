/*
 * Tests the packing of pictures into a sheet and the separate checker of finished layouts. Packed
 * places are turned into regions and handed to the checker, which ties the two together; the
 * checker is also fed hand-written layouts that break its rules. Both work with a 3-pixel margin
 * and gap, from which a picture filling its whole sheet is exempt.
 */
#include <gtest/gtest.h>

#include "tools/art/AtlasLayout.h"
#include "tools/art/Packer.h"

using tools::art::AtlasLayout;
using tools::art::AtlasSpec;
using tools::art::Packer;
using tools::art::Region;

namespace {

// Keeps the order of the places and drops their ids, since a region is known by its position in
// the list.
std::vector<Region> regionsOf(int atlas, const std::vector<Packer::Place>& places) {
    std::vector<Region> out;
    for (const auto& p : places) out.push_back({atlas, p.x, p.y, p.width, p.height});
    return out;
}

}  // namespace

TEST(Packer, PlacesKeepTheirGapsAndStartAtTheCorner) {
    std::vector<Packer::Item> items;
    // Varied but repeatable sizes, 20 to 69 wide and 15 to 54 high; item 10, for example, is 40 by
    // 45.
    for (int i = 0; i < 30; ++i) items.push_back({i, 20 + (i * 7) % 50, 15 + (i * 11) % 40});
    auto placed = Packer::pack(256, 256, items);
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->size(), items.size());
    // Results must come back in the order of the input, wherever each item was placed, because
    // callers match them by index.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ((*placed)[i].id, items[i].id);
        EXPECT_EQ((*placed)[i].width, items[i].width);
    }
    std::vector<AtlasSpec> atlases{{0, 256, 256, 30}};
    EXPECT_TRUE(AtlasLayout::verify(atlases, regionsOf(0, *placed)).empty());
}

TEST(Packer, ExactFitsAndMisfits) {
    struct Case {
        const char* what;
        int sheet;
        std::vector<Packer::Item> items;
        bool fits;
    };
    // The margins leave 94 of 100 pixels. Widths 45 and 46 use 3 + 45 + 3 + 46 + 3 = 100 exactly,
    // while two of 46 need 101.
    const std::vector<Case> cases = {
        {"one region filling the sheet less the margins", 100, {{0, 94, 94}}, true},
        {"one pixel too wide for the margins", 100, {{0, 95, 94}}, false},
        {"two side by side with exactly one gap", 100, {{0, 45, 94}, {1, 46, 94}}, true},
        {"two side by side one pixel too wide", 100, {{0, 46, 94}, {1, 46, 94}}, false},
        {"a whole-sheet picture alone takes the sheet", 100, {{0, 100, 100}}, true},
        {"a whole-sheet picture next to another cannot fit", 100, {{0, 100, 100}, {1, 5, 5}}, false},
        {"an empty picture", 100, {{0, 0, 10}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Packer::pack(c.sheet, c.sheet, c.items).has_value(), c.fits) << c.what;
}

TEST(Packer, PinnedPictureKeepsItsPlace) {
    // Only item 1 is pinned, at (3, 3). It stands second in the list, so an item before it must
    // not take the corner.
    std::vector<Packer::Item> items{{0, 30, 30}, {1, 60, 60, true, 3, 3}, {2, 30, 30}};
    auto placed = Packer::pack(128, 128, items);
    ASSERT_TRUE(placed);
    EXPECT_EQ((*placed)[1].x, 3);
    EXPECT_EQ((*placed)[1].y, 3);
    EXPECT_FALSE(Packer::pack(128, 128, {{0, 60, 60, true, 1, 3}}));   // inside the margin
    // The first picture ends at 63 and the second starts at 64. Keeping the gap would mean
    // starting at 66 and ending at 126, past the margin at 125.
    EXPECT_FALSE(Packer::pack(128, 128, {{0, 60, 60, true, 3, 3}, {1, 60, 60, true, 64, 3}}));  // gap of 1
}

// Calls the checker directly on written regions, so its rules are tested without relying on the
// packer to produce bad layouts.
TEST(AtlasLayoutVerify, ReportsEveryBrokenRule) {
    std::vector<AtlasSpec> atlases{{0, 64, 64, 1}, {1, 100, 100, 2}};
    struct Case {
        const char* what;
        std::vector<Region> regions;
        const char* message;  // empty when all rules hold
    };
    // In the good layout the first region of atlas 1 ends at 43 and the next starts at 46, exactly
    // 3 apart; starting at 45 leaves 2. The region near the edge ends at 98 of 100, also leaving
    // 2.
    const std::vector<Case> cases = {
        {"good", {{0, 0, 0, 64, 64}, {1, 3, 3, 40, 40}, {1, 46, 3, 20, 20}}, ""},
        {"whole sheet off its corner", {{0, 1, 0, 64, 64}}, "must stand at (0, 0)"},
        {"whole sheet with company", {{0, 0, 0, 64, 64}, {0, 3, 3, 5, 5}}, "must stand alone"},
        {"near the edge", {{1, 3, 3, 10, 10}, {1, 90, 50, 8, 8}}, "closer than 3 pixels to the edge"},
        {"neighbours too close", {{1, 3, 3, 40, 40}, {1, 45, 3, 20, 20}}, "stand closer than 3 pixels"},
        {"nothing at the corner", {{1, 4, 3, 10, 10}}, "no region at (3, 3)"},
        {"a repeated row", {{1, 3, 3, 10, 10}, {1, 3, 3, 10, 10}}, "repeats another row"},
    };
    for (const Case& c : cases) {
        auto errs = AtlasLayout::verify(atlases, c.regions);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(errs.empty()) << c.what << ": " << (errs.empty() ? "" : errs[0]);
            continue;
        }
        // One layout can break several rules, as a repeated row also overlaps its twin, so the
        // message may stand anywhere in the list.
        bool found = false;
        for (auto& e : errs) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }
}
