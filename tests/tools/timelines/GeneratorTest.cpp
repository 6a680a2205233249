// The program's own timeline sources pass every check, and the generator run
// as the build runs it fails on a broken source without writing anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "support/ToolRun.h"
#include "tools/timelines/Checks.h"
#include "tools/timelines/ImageWalk.h"
#include "tools/timelines/SourceParser.h"

namespace fs = std::filesystem;

namespace tools::timelines {
namespace {

// Directory iteration has no defined order, so the paths are sorted to give the parser and the
// generator the same sequence on each run. Subdirectories are not entered.
std::vector<fs::path> sources() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(TOL_TIMELINE_SOURCES))
        if (e.path().extension() == ".txt") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// All files go into one book before anything is checked, since a builder in one file may rely on
// tables in another. A malformed line throws, which fails the calling test.
Book programBook() {
    Book book;
    for (const fs::path& p : sources()) SourceParser::parseFile(book, p.string());
    return book;
}

TEST(ProgramTimelines, PassEveryCheck) {
    const Book book = programBook();
    // Adds one failure per message and carries on, so a single run shows every finding.
    for (const std::string& e : Checks::run(book)) ADD_FAILURE() << e;
    // Without a catalogue the walk is used here for the order of the pictures alone; the next test
    // repeats it with the atlases.
    const ImageWalk::Result walk = ImageWalk::run(book, {});
    for (const std::string& e : walk.errors) ADD_FAILURE() << e;
    // The intro's pictures are 0 to 6, met on root frame 1; the first
    // blocker's picture, 64, is the last of the lobby's.
    ASSERT_GE(walk.order.size(), 8u);
    EXPECT_EQ(std::vector<int>(walk.order.begin(), walk.order.begin() + 8),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 64}));
}

TEST(ProgramTimelines, AgreeWithThePictureCatalogue) {
    const Book book = programBook();
    std::ifstream in(TOL_ART_CATALOGUE);
    ASSERT_TRUE(in) << TOL_ART_CATALOGUE;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Maps a picture's index to the atlas it lies on, which the walk needs to work out the atlases
    // of each root frame.
    const std::map<int, int> atlases = ImageWalk::readCatalogue(text);
    for (const std::string& e : ImageWalk::checkCatalogue(book, atlases)) ADD_FAILURE() << e;
    const ImageWalk::Result walk = ImageWalk::run(book, atlases);
    for (const std::string& e : walk.errors) ADD_FAILURE() << e;
    // The intro frame has all its builders: its atlas list is the walk's.
    ASSERT_TRUE(walk.frameAtlases.count(1));
    EXPECT_EQ(walk.frameAtlases.at(1), (std::vector<int>{0, 4}));
    // The second blocker and dialog layer enter classes met before: nothing.
    EXPECT_EQ(walk.frameAtlases.at(21), std::vector<int>{});
    EXPECT_EQ(walk.frameAtlases.at(34), std::vector<int>{});
}

TEST(ProgramTimelines, RootTimelineHasItsFramesLabelsAndTemplates) {
    const Book book = programBook();
    const Builder* root = book.find("S_Model");
    ASSERT_NE(root, nullptr);
    // Counts from frame 0, so the templates on frame 42 make it 43.
    EXPECT_EQ(root->frameCount(), 43);
    EXPECT_EQ(root->items.size(), 34u);
    ASSERT_EQ(root->labels.size(), 3u);
    EXPECT_EQ(root->labels[0].frame, 1);
    EXPECT_EQ(root->labels[0].text, "first");
    EXPECT_EQ(root->labels[1].frame, 20);
    EXPECT_EQ(root->labels[1].text, "lobby");
    EXPECT_EQ(root->labels[2].frame, 41);
    EXPECT_EQ(root->labels[2].text, "game");
    std::vector<std::string> templates;
    for (const Item& it : root->items) {
        EXPECT_EQ(it.kind, Item::Kind::klass);
        // Frame 42 holds the templates, one frame long each. Their depths must count up from 0 in
        // item order: templates.size() is the number already seen, so the first needs 0 and the
        // 26th needs 25. The push has to come after that comparison.
        if (it.first == 42) {
            EXPECT_EQ(it.last, 42);
            EXPECT_EQ(it.keyframes.at(0).depth, int(templates.size()));
            templates.push_back(it.className);
            continue;
        }
        EXPECT_LE(it.last, 41);
        // The other 8 of the 34 items may move in x and change alpha or depth, but stay at y 0,
        // unrotated and at full scale.
        for (const Keyframe& k : it.keyframes) {
            EXPECT_EQ(k.y20, 0) << it.origin.where();
            EXPECT_EQ(k.rotation, 0);
            EXPECT_EQ(k.scaleX, 1);
            EXPECT_EQ(k.scaleY, 1);
        }
    }
    EXPECT_EQ(templates.size(), 26u);
    EXPECT_EQ(templates.front(), "Pieces");
    EXPECT_EQ(templates.back(), "ButtonLogin");
}

class Generator : public testing::Test {
protected:
    // The tool takes the two output directories first and then the sources. A non-empty extra is
    // written to a file and passed last, on top of all the program's sources; an empty one leaves
    // them as they are.
    support::ToolResult run(const std::string& extra) {
        std::vector<std::string> args = {(dir_.path() / "inc").string(), (dir_.path() / "src").string()};
        for (const fs::path& p : sources()) args.push_back(p.string());
        if (!extra.empty()) {
            std::ofstream(dir_.path() / "extra.txt") << extra;
            args.push_back((dir_.path() / "extra.txt").string());
        }
        return support::runTool(TOL_TIMELINE_GEN, args);
    }

    support::ScratchDir dir_{"timeline_gen_test"};
};

TEST_F(Generator, WritesTheBuildersOfTheProgramSources) {
    const support::ToolResult r = run("");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* f : {"inc/config/Structure.h", "inc/config/StandIns.h", "src/Structure.cpp",
                          "src/ImageFilesData.cpp"})
        EXPECT_TRUE(fs::exists(dir_.path() / f)) << f;
    std::ifstream in(dir_.path() / "src/Structure.cpp");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares generated text down to indentation and line breaks, so a change to the writer's
    // layout has to be repeated here.
    EXPECT_NE(text.find("void Structure::S_Model(Clip* node) {\n    if (node->get_frames()) return;\n"
                        "    node->setFrameLabel(1, \"first\");"),
              std::string::npos);
    // The two long fractions are 419430/65536 and 744489/65536, the nearest such steps to 6.4 and
    // 11.36. They must be printed with enough digits to read back as the same double.
    EXPECT_NE(text.find("item = make<FrameItemSprite>(\"bg\", \"normal\", 64);\n"
                        "    item->addPosition(0, make<Position>(0, 0, 0, 6.399993896484375, 11.360000610351562, 0, 0));\n"
                        "    node->addInFrames(0, 0, item);"),
              std::string::npos);
}

TEST_F(Generator, FailsOnABrokenSourceAndWritesNothing) {
    // A builder of the program written with two of its items on one depth
    // and without a keyframe on an item's first frame.
    const support::ToolResult r = run(
        "builder S_EmptyRoom frames=2 items=2\n"
        "image 7 0-1 x=0 depth=0\n"
        "image 15 0-1\n"
        "  at 1 x=0 depth=1\n"
        "class Layer 1 depth=0\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("extra.txt:1: S_EmptyRoom has 3 items, not 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("extra.txt:3: item has no keyframe on its first frame, 0"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("extra.txt:5: S_EmptyRoom: depth 0 on frame 1 is taken by the item of line 2"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("check(s) failed"), std::string::npos);
    // The same path that the successful run above must produce, so its absence shows that the
    // checks come before the writing.
    EXPECT_FALSE(fs::exists(dir_.path() / "src/Structure.cpp"));
}

}  // namespace
}  // namespace tools::timelines
