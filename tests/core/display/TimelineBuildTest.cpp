// Filling a timeline by hand the way the generated builders do, and the
// keyframes of an item.

#include "TimelineTestSupport.h"
#include "core/display/clip/clip_frame/FrameItemDynamic.h"

using namespace timeline_test;

namespace {

// Dereferences the frame list, so the node must already have one. Frames without a label show as
// "-".
std::string labels(const Clip& c) {
    std::string s;
    for (const auto& f : *c.get_frames()) s += (f->name.empty() ? "-" : f->name) + " ";
    return s;
}

class SelfNamed : public Clip {
    TOL_NODE(SelfNamed, Clip)
protected:
    // Gives the node a name during its creation, before a frame item can offer its own.
    void constructor() { set_name("own"); }
};

}  // namespace

using TimelineBuild = TimelineTest;

TEST_F(TimelineBuild, OperationsGrowTheFrameListAndNeverShrinkIt) {
    auto n = Clip::create<Clip>();
    // There is no list at all until the first operation on a frame, yet the frame count can
    // already be asked for and is 0.
    EXPECT_FALSE(n->get_frames());
    EXPECT_EQ(n->get_totalFrames(), 0);

    n->setFrameLabel(9, "end");
    ASSERT_TRUE(n->get_frames());
    EXPECT_EQ(n->get_totalFrames(), 10);
    EXPECT_EQ(labels(*n), "- - - - - - - - - end ");

    n->setFrameLabel(2, "mid");
    // The argument is the highest index that must exist, here 4, so a list of ten frames is left
    // as it is.
    n->create_frames(4);
    EXPECT_EQ(n->get_totalFrames(), 10);
    EXPECT_EQ(labels(*n), "- - mid - - - - - - end ");
    EXPECT_EQ(n->getFrameIndex("end"), 9);
    EXPECT_EQ(n->getFrameIndex("End"), -1);

    // Each index has a frame object of its own.
    EXPECT_NE((*n->get_frames())[0], (*n->get_frames())[1]);
}

TEST_F(TimelineBuild, AddInFramesCoversTheRangeOnceEvenWhenAddedTwice) {
    auto n = Clip::create<Clip>();
    auto a = item("a");
    n->addInFrames(1, 3, a);
    n->addInFrames(2, 4, a);
    std::vector<size_t> counts;
    for (const auto& f : *n->get_frames()) counts.push_back(f->items.size());
    // Both ends of a range count. Frames 2 and 3 lie in both ranges but hold the item once.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 1, 1}));

    // A range given backwards adds nothing but still grows the list.
    auto empty = Clip::create<Clip>();
    // The list grows to the end of the range, index 2, and not to its larger start: three frames,
    // not five.
    empty->addInFrames(4, 2, item("b"));
    EXPECT_EQ(empty->get_totalFrames(), 3);
    for (const auto& f : *empty->get_frames()) {
        EXPECT_TRUE(f->items.empty());
        EXPECT_EQ(f->name, "");
        EXPECT_FALSE(f->callback);
    }
}

TEST_F(TimelineBuild, FrameCallbacksAreSetPerFrameAndReplaced) {
    auto n = Clip::create<Clip>();
    std::string heard;
    n->setFrameCallback(1, [&] { heard += "first "; });
    n->setFrameCallback(1, [&] { heard += "second "; });
    // The braces list single frames, not a range: 0 and 3 share the callback and frame 2 gets
    // none, though the list grows to four frames.
    n->setFramesCallback({0, 3}, [&] { heard += "shared "; });
    EXPECT_EQ(n->get_totalFrames(), 4);
    EXPECT_FALSE((*n->get_frames())[2]->callback);
    for (int f : {1, 0, 3}) (*n->get_frames())[f]->callback();
    EXPECT_EQ(heard, "second shared shared ");
}

TEST_F(TimelineBuild, BadFrameNumbersAreIgnored) {
    auto n = Clip::create<Clip>();
    n->setFrameLabel(-1, "x");
    n->setFrameCallback(-2, [] {});
    // Only the negative part of the range is dropped. Frames 0 and 1 still get the item, while the
    // two calls above add no frame.
    n->addInFrames(-3, 1, item("a"));
    EXPECT_EQ(n->get_totalFrames(), 2);
    EXPECT_EQ((*n->get_frames())[0]->items.size(), 1u);
    auto a = item("b");
    a->addPosition(-1, at(5));
    a->addPosition(2, nullptr);
    EXPECT_TRUE(a->position.empty());
}

TEST_F(TimelineBuild, KeyframeSearchTakesTheNearestEarlierKeyframeDownToFrameZero) {
    auto a = item("a");
    a->addPosition(0, at(10));
    a->addPosition(4, at(40));
    a->addPosition(4, at(44));  // replaces
    a->addPosition(7, at(70));
    // The node is attached by hand, since no timeline creates one here.
    a->clip = Clip::create<Clip>();
    struct Case {
        int frame;
        double x;
    } cases[] = {{0, 10}, {3, 10}, {4, 44}, {6, 44}, {7, 70}, {300, 70}};
    // The search runs back from the asked frame to the nearest keyframe: frame 3 finds the one at
    // 0, frame 6 the one at 4, and 300, far past the last, the one at 7.
    for (const auto& c : cases) {
        a->updateNearestPosition(c.frame);
        ASSERT_TRUE(a->current_position) << c.frame;
        EXPECT_EQ(a->current_position->x, c.x) << c.frame;
        EXPECT_EQ(a->clip->get_x(), c.x) << c.frame;
    }
    EXPECT_TRUE(a->isPosition(4));
    EXPECT_FALSE(a->isPosition(5));
    EXPECT_FALSE(a->isPosition(-1));

    // Without a keyframe at or before the frame: none, and the node keeps
    // where it stands.
    auto late = item("late");
    late->addPosition(5, at(50));
    late->clip = Clip::create<Clip>();
    // A position that no keyframe holds, so any unwanted move would show.
    late->clip->set_x(3);
    late->updateNearestPosition(4);
    EXPECT_FALSE(late->current_position);
    EXPECT_EQ(late->clip->get_x(), 3);

    // The exact update applies only a keyframe stored at that frame.
    late->updatePosition(4);
    EXPECT_EQ(late->clip->get_x(), 3);
    late->updatePosition(5);
    EXPECT_EQ(late->clip->get_x(), 50);
}

TEST_F(TimelineBuild, AKeyframeSetsEveryPlacementThroughTheNodesSetters) {
    auto n = Clip::create<Clip>();
    make<Position>(1.5, -2, 400, 2, 0.5, 1.5, 7)->setParams(*n);
    EXPECT_EQ(n->get_x(), 1.5);
    EXPECT_EQ(n->get_y(), -2);
    // 400 and -320 are two full turns apart and so the same direction.
    EXPECT_EQ(n->get_rotation(), -320);  // folded by the setter
    EXPECT_EQ(n->get_scaleX(), 2);
    EXPECT_EQ(n->get_scaleY(), 0.5);
    EXPECT_EQ(n->get_alpha(), 1);  // clamped by the setter
}

// An item's name is only a fallback: a plain node takes "given", while one that named itself
// during creation stays "own". The blend mode is taken from the item in both cases.
TEST_F(TimelineBuild, CreatedNodesTakeTheItemsNameOnlyWhenTheyHaveNone) {
    struct Case {
        Ref<FrameItemClip> item;
        const char* name;
    } cases[] = {
        {make<FrameItemClip>("given", Clip::BLEND_MODE_ADD), "given"},
        {make<core::display::clip::clip_frame::FrameItemDynamic>(Clip::classOf<SelfNamed>(), nullptr, "given",
                                                                 Clip::BLEND_MODE_ADD),
         "own"},
    };
    for (auto& c : cases) {
        Ref<Clip> node = c.item->createClip();
        ASSERT_TRUE(node);
        EXPECT_EQ(c.item->clip, node);
        EXPECT_EQ(node->get_frame_item(), c.item);
        EXPECT_EQ(nameOf(node.get()), c.name);
        EXPECT_EQ(node->get_blendMode(), "add");
        // The item and its node refer to each other after createClip(), so the item's side is
        // cleared by hand.
        c.item->clip = nullptr;
    }
}
