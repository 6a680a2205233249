// The first-use walk of the image table: pictures must take their indices
// in the order the walk meets them, and each root frame's atlas list must be
// the atlases its screens meet. With builders missing the walk checks what
// it can.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TimelineTestSupport.h"
#include "tools/timelines/ImageWalk.h"

namespace tools::timelines {
namespace {

// A root with two screens on frame 1 (a picture, then a screen class two
// levels deep) and a template frame that meets an old class and a picture
// again. Atlases: images 0-1 on atlas 0 and 1, 2-4 on atlas 2.
const std::string kList =
    "group g S_Model S_Screen S_Part S_Late S_Missing\n"
    "pictures 6\n"
    "atlas 0 1 1\natlas 1 1 1\natlas 2 1 1\n";

const std::string kRoot =
    "builder S_Model frames=4\n"
    "class Screen 1 depth=1\n"
    "image 0 1 depth=0\n"
    "class Late 3 depth=0\n"
    "class Screen 3 depth=1\n"
    "builder S_Screen frames=2\n"
    "image 2 1 depth=0\n"
    "class Part 0 depth=5\n"
    "image 1 0 depth=1\n"
    "builder S_Part frames=1\n"
    "image 3 0 x=0\n";

const std::map<int, int> kAtlases = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}};

ImageWalk::Result walk(const std::string& source, const std::string& extra = "") {
    return ImageWalk::run(readBook(kList + extra, source), kAtlases);
}

TEST(ImageWalk, GivesIndicesInTheOrderOfFirstUse) {
    // Frame 1: image 0 (depth 0), then Screen: by first frame, then depth:
    // image 1 (frame 0, depth 1), Part (frame 0, depth 5) with image 3 ...
    // which breaks the order: image 3 where 2 is due.
    const ImageWalk::Result bad = walk(kRoot + "builder S_Late frames=1\nimage 4 0 x=0\n");
    EXPECT_NE(joined(bad.errors).find("data.txt:11: the walk meets image 3 where the next free index is 2"),
              std::string::npos)
        << joined(bad.errors);

    // Renumbered so that the walk is right: 0, 1, 2 (Part's), 3 (Screen's frame 1), 4 (Late).
    const std::string good =
        "builder S_Model frames=4\n"
        "class Screen 1 depth=1\n"
        "image 0 1 depth=0\n"
        "class Late 3 depth=0\n"
        "class Screen 3 depth=1\n"
        "builder S_Screen frames=2\n"
        "image 3 1 depth=0\n"
        "class Part 0 depth=5\n"
        "image 1 0 depth=1\n"
        "builder S_Part frames=1\n"
        "image 2 0 x=0\n"
        "builder S_Late frames=1\n"
        "image 4 0 x=0\n"
        "image 0 0 depth=1\n"
        "image 5 0 depth=2\n";
    const ImageWalk::Result r = walk(good, "atlases 1 0 1 2\natlases 3 2 0\n");
    EXPECT_EQ(joined(r.errors), "");
    EXPECT_EQ(r.order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(r.complete);
    // Frame 3 meets Late's pictures (atlas 2, and 0 again); Screen was met before.
    EXPECT_EQ(r.frameAtlases.at(3), (std::vector<int>{2, 0}));
    EXPECT_EQ(r.frameAtlases.at(2), std::vector<int>{});
}

TEST(ImageWalk, AtlasListsMustMatchTheWalk) {
    const std::string good =
        "builder S_Model frames=2\n"
        "image 0 1 depth=0\n"
        "image 1 1 depth=1\n"
        "image 2 1 depth=2\n";
    // The walk meets atlases 0, 1, 2; atlas 0 may stand anywhere.
    EXPECT_EQ(joined(walk(good, "pictures 3\natlases 1 1 2 0\n").errors), "");
    const std::string report = joined(walk(good, "pictures 3\natlases 1 0 2 1\n").errors);
    EXPECT_NE(report.find("list.txt:7: root frame 1 needs atlases 0 1 2 by the walk, the tables list 0 2 1"),
              std::string::npos)
        << report;
    // A frame the tables leave empty but whose screens meet pictures.
    EXPECT_NE(joined(walk(good).errors).find("root frame 1 needs atlases 0 1 2 by the walk, the tables list none"),
              std::string::npos);
}

TEST(ImageWalk, MissingBuildersLeaveGapsThatOnlyOrderIsCheckedAcross) {
    // After the first gap image 4 may follow (the missing builder may hold
    // 1 to 3); after the second, image 2 may not: it comes before image 4.
    const std::string partial =
        "builder S_Model frames=3\n"
        "image 0 1 depth=0\n"
        "class Missing 1 depth=1\n"
        "image 4 1 depth=2\n"
        "class Missing2 1 depth=3\n"
        "image 2 1 depth=4\n"
        "image 5 2 depth=0\n";
    const ImageWalk::Result r = walk(partial, "group h S_Missing2\n");
    EXPECT_NE(joined(r.errors).find("data.txt:6: the walk meets image 2 for the first time after image 4"),
              std::string::npos)
        << joined(r.errors);
    // Image 5 follows image 2 with no gap between: 3 is due.
    EXPECT_NE(joined(r.errors).find("data.txt:7: the walk meets image 5 where the next free index is 3"),
              std::string::npos);
    // Frame 1 had a gap, so its list is not compared; frame 2 had none.
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.frameAtlases.count(1), 0u);
    EXPECT_EQ(r.frameAtlases.at(2), std::vector<int>{2});
    // A class with no builder anywhere is no gap: it places no pictures.
    const ImageWalk::Result noBuilder = walk("builder S_Model frames=2\nclass Plain 1 depth=0\n");
    EXPECT_TRUE(noBuilder.complete);
    EXPECT_NE(joined(noBuilder.errors).find("the walk meets 0 pictures, the image table has 6"), std::string::npos);
}

TEST(ImageWalk, ReadsTheCatalogueAndChecksItAgainstTheTables) {
    const std::map<int, int> atlases = ImageWalk::readCatalogue(
        "# comment\natlas 0 640 1136 1\nframe 1 walk 0-6 expect 0 4\n"
        "0    640  1136 0  backdrop scene=intro ; splash\n"
        "1    314  96   4  button face=up ; a button\n");
    EXPECT_EQ(atlases, (std::map<int, int>{{0, 0}, {1, 4}}));

    Book book;
    SourceParser::parse(book, "group g S_Model\npictures 3\natlas 0 1 1\nbuilder S_Model frames=1\nimage 2 0 x=0\n",
                        "t.txt");
    const std::string report = joined(ImageWalk::checkCatalogue(book, atlases));
    EXPECT_NE(report.find("the picture catalogue has 2 pictures, the image table 3"), std::string::npos) << report;
    EXPECT_NE(report.find("picture 1 of the catalogue lies on atlas 4, which does not exist"), std::string::npos);
    EXPECT_NE(report.find("t.txt:5: image 2 is not in the picture catalogue"), std::string::npos);
}

}  // namespace
}  // namespace tools::timelines
