// The page mode of the full-screen frames: which windows get the second
// layout, and the vertical scale every frame then keeps.

#include "app/BasicFrame.h"

#include <gtest/gtest.h>

#include "support/RootRun.h"

namespace {

using app::BasicFrame;
using core::display::Clip;

struct WindowCase {
    int width, height;
    int mode;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

// A full-screen frame that logs the modes it is given.
class Frame : public BasicFrame {
    TOL_NODE(Frame, BasicFrame)

public:
    std::vector<int> modes;

protected:
    Frame() = default;
    void resizeMode(int mode) override { modes.push_back(mode); }
};

class PageModeTest : public support::RootRun, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(PageModeTest, TheWindowShapeGivesTheModeAndTheVerticalScale) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(BasicFrame::pageMode(c.width, c.height), c.mode);
    stage.setSize(c.width, c.height, false);
    boot();
    root().stop();
    auto frame = Clip::create<Frame>();
    // Built detached: the constructor's scale is mode 0's.
    EXPECT_EQ(frame->get_scaleY(), 1);
    root().addChild(frame);
    EXPECT_EQ(frame->get_mode(), c.mode);
    EXPECT_EQ(frame->modes, std::vector<int>{c.mode});
    const double scale = c.mode == 1 ? 1.1833333333333333 : 1;
    EXPECT_EQ(frame->get_scaleY(), scale);
    // Whatever is asked for, the mode's scale stays.
    EXPECT_EQ(frame->set_scaleY(0.5), scale);
    EXPECT_EQ(frame->get_scaleY(), scale);
    // A window of the other shape lays it out again.
    stage.setSize(c.mode == 1 ? 640 : 640, c.mode == 1 ? 1136 : 960);
    EXPECT_EQ(frame->modes, (std::vector<int>{c.mode, 1 - c.mode}));
    EXPECT_EQ(frame->get_scaleY(), c.mode == 1 ? 1 : 1.1833333333333333);
    // Detached, it hears no more resizes.
    frame->remove();
    stage.setSize(c.width, c.height);
    EXPECT_EQ(frame->modes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Windows, PageModeTest,
                         ::testing::Values(WindowCase{640, 960, 1}, WindowCase{320, 480, 1}, WindowCase{1280, 1920, 1},
                                           WindowCase{641, 960, 0}, WindowCase{768, 1024, 0},
                                           WindowCase{640, 1136, 0}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(PageMode, AnEmptyWindowIsModeZero) {
    EXPECT_EQ(BasicFrame::pageMode(0, 0), 0);
    EXPECT_EQ(BasicFrame::pageMode(2, 0), 0);
    EXPECT_EQ(BasicFrame::pageMode(0, 3), 0);
    EXPECT_EQ(BasicFrame::pageMode(2, 3), 1);
}

}  // namespace
