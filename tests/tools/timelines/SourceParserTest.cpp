// The timeline sources expand to the keyframes and items they stand for,
// on the grids of the data, and a malformed line stops with its place.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/timelines/SourceParser.h"

namespace tools::timelines {
namespace {

// A malformed line leaves here as a std::runtime_error. Only MalformedLinesNameTheirPlace catches
// it; in the other tests it ends the test as a failure.
Book parse(const std::string& text) {
    Book book;
    SourceParser::parse(book, text, "test.txt");
    return book;
}

// Uses at() so that a missing builder or item throws instead of reading past the end. The
// reference points into the book, which has to outlive it.
const Item& onlyItem(const Book& book) { return book.builders.at(0).items.at(0); }

TEST(SourceParser, ItemLineGivesTheFirstKeyframeAndLaterOnesCarryItsValues) {
    const Book book = parse(
        "builder S_Demo frames=6\n"
        "label 2 \"two words\"\n"
        "class Thing 1-5 name=thing x=1.5 y=-2.25 scale_x=2 alpha=0.5 depth=3  # comment\n"
        "  at 3 x=4\n"
        "  at 5 depth=4 rotation=180\n");
    const Builder& b = book.builders.at(0);
    ASSERT_EQ(b.labels.size(), 1u);
    EXPECT_EQ(b.labels[0].text, "two words");
    const Item& it = onlyItem(book);
    EXPECT_EQ(it.kind, Item::Kind::klass);
    EXPECT_EQ(it.className, "Thing");
    EXPECT_EQ(it.name, "thing");
    EXPECT_EQ(it.first, 1);
    EXPECT_EQ(it.last, 5);
    ASSERT_EQ(it.keyframes.size(), 3u);
    const Keyframe& k0 = it.keyframes[0];
    EXPECT_EQ(k0.frame, 1);
    // Positions are held in twentieths and alpha in 256ths: 1.5 * 20 = 30, -2.25 * 20 = -45 and,
    // below, 0.5 * 256 = 128.
    EXPECT_EQ(k0.x20, 30);
    EXPECT_EQ(k0.y20, -45);
    EXPECT_EQ(k0.scaleX, 2);
    // The source gives scale_x only, so this is the default and not a copy of scaleX.
    EXPECT_EQ(k0.scaleY, 1);
    EXPECT_EQ(k0.alpha256, 128);
    EXPECT_EQ(k0.depth, 3);
    // Carried: everything but x.
    const Keyframe& k1 = it.keyframes[1];
    EXPECT_EQ(k1.x20, 80);
    EXPECT_EQ(k1.y20, -45);
    EXPECT_EQ(k1.alpha256, 128);
    EXPECT_EQ(k1.depth, 3);
    EXPECT_EQ(it.keyframes[2].depth, 4);
    EXPECT_EQ(it.keyframes[2].rotation, 180);
    // Carried from the keyframe before, 4 * 20 = 80, and not from the item line, which would give
    // 30.
    EXPECT_EQ(it.keyframes[2].x20, 80);
    EXPECT_EQ(b.frameCount(), 6);
}

TEST(SourceParser, LinearRunHitsBothEndsAndRoundsInBetweenToTheGrid) {
    const Book book = parse(
        "builder S_Demo frames=20\n"
        "image 4 2-19\n"
        "  linear 2-19 x=-35.55..-640 alpha=0..1 scale_y=0.5..1 depth=1\n");
    const Item& it = onlyItem(book);
    // Frames 2 to 19 with both ends included make 18 keyframes and 17 steps. The image line has no
    // options and adds no keyframe of its own, otherwise the run's first one would clash with it
    // on frame 2.
    ASSERT_EQ(it.keyframes.size(), 18u);
    EXPECT_EQ(it.keyframes.front().frame, 2);
    // -35.55 * 20 = -711, and at the far end -640 * 20 = -12800. Both ends must be exact; only the
    // frames between are rounded.
    EXPECT_EQ(it.keyframes.front().x20, -711);
    EXPECT_EQ(it.keyframes.front().alpha256, 0);
    EXPECT_EQ(it.keyframes.back().frame, 19);
    EXPECT_EQ(it.keyframes.back().x20, -12800);
    EXPECT_EQ(it.keyframes.back().alpha256, 256);
    EXPECT_EQ(it.keyframes.back().scaleY, 1);
    for (std::size_t i = 1; i < it.keyframes.size(); ++i) {
        const Keyframe& a = it.keyframes[i - 1];
        const Keyframe& b = it.keyframes[i];
        EXPECT_EQ(b.frame, a.frame + 1);
        // Even steps of 711.1 twentieths: every step 711 or 712.
        EXPECT_GE(a.x20 - b.x20, 711);
        EXPECT_LE(a.x20 - b.x20, 712);
        // Alpha climbs by about 15 of 256 per frame, so rounding makes the steps uneven but must
        // never turn one back.
        EXPECT_GE(b.alpha256, a.alpha256);
        EXPECT_EQ(b.depth, 1);
    }
    // Frame 3 lies 1/17 of the way: -35.55 - 35.5559 = -71.1059, so -71.1.
    EXPECT_EQ(it.keyframes[1].x20, -1422);
}

TEST(SourceParser, ShorthandsMakeOneItemPerFrame) {
    const Book book = parse(
        "builder S_Bar frames=3\n"
        "strip 0-2 image=224 x=-2.5,-1,0 name=bar\n"
        "builder S_Button frames=5\n"
        "faces 1 1 1 2 3\n"
        "builder S_Templates frames=43\n"
        "row 42 x=800 dx=200 : A B C\n"
        "builder S_Fade frames=4\n"
        "class Veil 0-3\n"
        "  each 0-2 alpha=0,0.5,0.75 depth=2\n"
        "  at 3 alpha=1\n");
    // A strip counts the image up with the frame, 224, 225, 226, and takes the x values from the
    // list one by one, while the name is copied to each item.
    const Builder& strip = book.builders[0];
    ASSERT_EQ(strip.items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Item& it = strip.items[i];
        EXPECT_EQ(it.image, 224 + i);
        EXPECT_EQ(it.first, i);
        EXPECT_EQ(it.last, i);
        EXPECT_EQ(it.name, "bar");
        ASSERT_EQ(it.keyframes.size(), 1u);
        EXPECT_EQ(it.keyframes[0].frame, i);
    }
    EXPECT_EQ(strip.items[0].keyframes[0].x20, -50);
    EXPECT_EQ(strip.items[2].keyframes[0].x20, 0);

    // The numbers after "faces" are images and their position is the frame, so frame 3 shows image
    // 2. Equal neighbours are not merged: the three 1s stay three items of one frame each.
    const Builder& faces = book.builders[1];
    ASSERT_EQ(faces.items.size(), 5u);
    const int images[] = {1, 1, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(faces.items[i].image, images[i]);
        EXPECT_EQ(faces.items[i].first, i);
        EXPECT_EQ(faces.items[i].keyframes.at(0).frame, i);
    }

    // A row puts its classes side by side on one frame, with depth counting from 0 and x growing
    // by dx: C, the third, lies at 800 + 2 * 200 = 1200, held as 24000.
    const Builder& row = book.builders[2];
    ASSERT_EQ(row.items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row.items[i].first, 42);
        EXPECT_EQ(row.items[i].keyframes.at(0).depth, i);
        EXPECT_EQ(row.items[i].keyframes.at(0).x20, (800 + 200 * i) * 20);
    }
    EXPECT_EQ(row.items[2].className, "C");

    const Item& veil = book.builders[3].items.at(0);
    // Three keyframes from "each 0-2" and one from "at 3". A single value such as depth=2 holds
    // for the whole run and is then carried into the later keyframe, which sets only alpha.
    ASSERT_EQ(veil.keyframes.size(), 4u);
    EXPECT_EQ(veil.keyframes[1].alpha256, 128);
    EXPECT_EQ(veil.keyframes[2].depth, 2);
    EXPECT_EQ(veil.keyframes[3].alpha256, 256);
    EXPECT_EQ(veil.keyframes[3].depth, 2);
}

TEST(SourceParser, TextItemsKeepTheirSettings) {
    const Book book = parse(
        "builder S_Caption frames=1\n"
        "text 0 name=text_field width=200 height=40 text=\"Level %\" size=36 color=16777215 align=center "
        "font=HelveticaNeue multiline=false x=10\n");
    const Item& it = onlyItem(book);
    EXPECT_EQ(it.kind, Item::Kind::text);
    EXPECT_EQ(it.text, "Level %");
    EXPECT_EQ(it.width, 200);
    EXPECT_EQ(it.size, 36);
    // Kept as the text of the source. The parser does not judge it; a value such as "white" is
    // reported later by Checks.
    EXPECT_EQ(it.color, "16777215");
    EXPECT_EQ(it.align, "center");
    EXPECT_FALSE(it.multiline);
    // Not mentioned in the source, so this is the default.
    EXPECT_FALSE(it.input);
    EXPECT_EQ(it.keyframes.at(0).x20, 200);
}

TEST(SourceParser, MalformedLinesNameTheirPlace) {
    // The grid cases fail because 0.01 * 20 = 0.2 and 0.3 * 256 = 76.8 are not whole. In the "at 0
    // y=1" case the item line has already made the keyframe on frame 0 through x=0, so a second
    // one there does not come after it. Depth may be constant in a linear run but not a range.
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"builder S_A frames=1\nimage 1 0 x=0.01\n", "test.txt:2: x 0.01 is not a multiple of 1/20"},
        {"builder S_A frames=1\nimage 1 0 alpha=0.3\n", "not a multiple of 1/256"},
        {"builder S_A frames=3\nimage 1 0-2 x=0\n  at 2 x=1\n  at 1 x=2\n", "test.txt:4: keyframe on frame 1 does not come after"},
        {"builder S_A frames=3\nimage 1 0-2 x=0\n  at 0 y=1\n", "does not come after"},
        {"builder S_A frames=1\nimage 1 0 size=3\n", "unknown item option size"},
        {"builder S_A frames=1\nat 0 x=1\n", "without an item before it"},
        {"image 1 0\n", "outside a builder"},
        {"builder S_A frames=1\nlabel 0 \"open\n", "unclosed quote"},
        {"builder A frames=1\n", "starts with S_"},
        {"builder S_A\n", "does not say how many frames"},
        {"builder S_A frames=3\nimage 1 0-2\n  linear 0-2 depth=1..2\n", "does not run linearly"},
        {"builder S_A frames=3\nstrip 0-2 image=1 x=1,2\n", "lists 2 values for 3 frames"},
        {"builder S_A frames=3\nimage 1 2-1\n", "bad frame range"},
        {"builder S_A frames=1\nimage 1 0\nlabel 0 late\n", "labels come before the items"},
        {"frobnicate\n", "unknown statement"},
    };
    for (const Case& c : cases) {
        // Reaching the line after parse means the source was accepted. ADD_FAILURE only records
        // that, and the loop goes on to the next case. An exception of another type is not caught
        // here and would end the test with the remaining cases untried.
        try {
            parse(c.source);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.source << "\ngave: " << e.what();
        }
    }
}

}  // namespace
}  // namespace tools::timelines
