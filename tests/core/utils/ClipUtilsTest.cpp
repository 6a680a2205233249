/*
 * Checks two helpers for display clips: one turns a progress value into a frame of the timeline,
 * the other measures the distance between two clips. Frames gives the first a timeline of any
 * length and counts the stops.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/display/Clip.h"
#include "core/utils/ClipUtils.h"

using core::display::Clip;
using core::utils::ClipUtils;

namespace {

// A node with a timeline of a given length that records where it was
// stopped.
class Frames : public Clip {
    TOL_NODE(Frames, Clip)
public:
    int total = 1;
    int stops = 0;
    int get_totalFrames() const override { return total; }
    void gotoAndStop(int frame) override {
        // Counts the stop and then passes it on, since the current frame is read back from the
        // base class.
        ++stops;
        Clip::gotoAndStop(frame);
    }
};

}  // namespace

TEST(ClipUtils, ProgressStopsTheTimelineAtTheRoundedFrame) {
    struct Case {
        int frames;
        // Progress is held to 0..1, with NaN read as 0, then multiplied by the last frame's index
        // and rounded: 25 frames at 0.5 give 0.5 * 24 = 12.
        double value;
        int frame;
    } cases[] = {
        {10, 0.5, 5},  // 4.5 rounds upward
        {10, 1, 9},    {10, -3, 0}, {10, 7, 9}, {10, std::nan(""), 0}, {10, 0.3, 3},  // 2.7
        {25, 0.5, 12}, {1, 0.8, 0}, {1, 1, 0},
    };
    for (const auto& c : cases) {
        auto clip = Clip::create<Frames>();
        clip->total = c.frames;
        ClipUtils::progress(*clip, c.value);
        EXPECT_EQ(clip->get_currentFrame(), c.frame) << c.frames << " frames, " << c.value;
        EXPECT_EQ(clip->stops, 1) << "through gotoAndStop";
    }
}

TEST(ClipUtils, GetLengthIsTheDistanceBetweenPositions) {
    auto a = Clip::create<Clip>();
    auto b = Clip::create<Clip>();
    a->set_x(1);
    a->set_y(2);
    b->set_x(4);
    b->set_y(6);
    b->set_scaleX(3);  // positions only
    EXPECT_DOUBLE_EQ(ClipUtils::getLength(*a, *b), 5);
    EXPECT_DOUBLE_EQ(ClipUtils::getLength(*b, *a), 5);
}
