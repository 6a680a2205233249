// The picture node: its drawable, bounds and back-end image, and how the
// timeline's picture items make it.

#include "TimelineTestSupport.h"
#include "core/display/RecordingDisplayObject.h"
#include "core/display/Sprite.h"
#include "core/display/clip/Graphics.h"
#include "core/display/clip/clip_frame/FrameItemSprite.h"

using namespace timeline_test;
using core::display::RecordingDisplayObject;
using core::display::Sprite;
using core::display::clip::Graphics;
using core::display::clip::clip_frame::FrameItemSprite;

using SpriteTest = TimelineTest;

// An index without an image, -1 or 99, still gives a drawable, but one of type none with zero size
// and no image on the back end. Callers can therefore read the drawable without a null check.
TEST_F(SpriteTest, ASpriteShowsItsImagesRegionAndTakesItsSize) {
    ImageTable images;
    images.add(0, 640, 1136);
    images.add(7, 80, 80);
    struct Case {
        int index;
        int type;
        double width, height;
        bool image;
    } cases[] = {{0, Graphics::TYPE_IMAGE, 640, 1136, true},
                 {7, Graphics::TYPE_IMAGE, 80, 80, true},
                 {-1, Graphics::TYPE_NONE, 0, 0, false},
                 {99, Graphics::TYPE_NONE, 0, 0, false}};
    for (const auto& c : cases) {
        auto s = Clip::create<Sprite>(c.index);
        ASSERT_TRUE(s->get_graphics()) << c.index;
        EXPECT_EQ(s->get_graphics()->type, c.type) << c.index;
        EXPECT_EQ(s->get_width(), c.width) << c.index;
        EXPECT_EQ(s->get_height(), c.height) << c.index;
        auto* shown = static_cast<RecordingDisplayObject*>(s->getContainer());
        EXPECT_EQ(shown->image.has_value(), c.image) << c.index;
        if (c.image) {
            EXPECT_EQ(shown->image->index, c.index);
            EXPECT_EQ(shown->image->width, c.width);
        }
    }
}

TEST_F(SpriteTest, APictureItemMakesASpriteOfItsIndexAndItsParentCountsItsBox) {
    ImageTable images;
    images.add(3, 50, 20);
    auto n = named("n");
    auto pic = make<FrameItemSprite>("pic", Clip::BLEND_MODE_ADD, 3);
    // The picture stands at 10, 5 and is scaled by 2 across and 1 down.
    pic->addPosition(0, make<Position>(10, 5, 0, 2, 1, 1, 0));
    n->addInFrames(0, 0, pic);
    n->gotoAndStop(0);
    auto s = ref_cast<Sprite>(n->getChildByName("pic"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_graphics()->index, 3);
    EXPECT_EQ(s->get_blendMode(), "add");
    auto& r = n->get_rect();
    // The bounds start at the node's own origin, not at the picture's left edge of 10. The right
    // edge is 10 + 50 * 2 = 110 and the bottom is 5 + 20 * 1 = 25.
    EXPECT_EQ(r.min_x, 0);
    EXPECT_EQ(r.max_x, 110);
    EXPECT_EQ(r.max_y, 25);
}

TEST_F(SpriteTest, ASpriteInAHeadlessTreeKeepsItsSizeInTheModel) {
    ImageTable images;
    images.add(0, 640, 1136);
    auto board = named("board");
    // Must come before the jump to frame 0: the jump creates the sprite, which then joins a parent
    // that is already headless and takes over the flag. Its size still comes from the image table,
    // so layout can be computed without a picture being shown.
    board->set_abstractClass(true);
    board->addInFrames(0, 0, make<FrameItemSprite>("bg", Clip::BLEND_MODE_NORMAL, 0));
    board->gotoAndStop(0);
    auto s = board->getChildByName("bg");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->get_abstractClass());
    EXPECT_EQ(s->get_width(), 640) << "the model keeps its size";
}
