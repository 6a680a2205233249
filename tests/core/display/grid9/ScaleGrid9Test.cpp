// The nine-slice grid: cell rectangles under several scales, against values
// worked out by hand from the corner sizes and the area.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/display/TimelineTestSupport.h"
#include "core/display/clip/clip_frame/FrameItemSprite.h"
#include "core/display/clip/clip_frame/Position.h"
#include "core/display/grid9/ScaleGrid9.h"

namespace {

using core::display::grid9::ScaleGrid9;
using core::types::Ref;
using scene_test::Clip;

// Nine pictures over 100 x 60, laid out by the builder's frame 0: corners
// of 20 x 20, edges and centre filling the rest; by child index the bottom
// row first.
enum Image { CORNER, WIDE_EDGE, TALL_EDGE, CENTRE };

void buildPanel(Clip* node) {
    if (node->get_frames()) return;
    using core::display::clip::clip_frame::FrameItemSprite;
    using core::display::clip::clip_frame::Position;
    using core::types::make;
    const int images[9] = {CORNER, WIDE_EDGE, CORNER, TALL_EDGE, CENTRE, TALL_EDGE, CORNER, WIDE_EDGE, CORNER};
    const double xs[] = {0, 20, 80}, ys[] = {40, 20, 0};
    for (int k = 0; k < 9; ++k) {
        auto piece = make<FrameItemSprite>("piece" + std::to_string(k), Clip::BLEND_MODE_NORMAL, images[k]);
        piece->addPosition(0, make<Position>(xs[k % 3], ys[k / 3], 0, 1, 1, 1, k));
        node->addInFrames(0, 0, piece);
    }
}

class Panel : public ScaleGrid9 {
    TOL_NODE(Panel, ScaleGrid9, buildPanel)

protected:
    Panel() = default;
};

struct Cell {
    double x, y, w, h;
};

// The cells in the grid's units: corners of 20 / scale, the middle taking
// the rest of 100 x 60 (at least 1).
std::vector<Cell> expected(double sx, double sy) {
    const double cw = 20 / sx, ch = 20 / sy;
    const double mw = std::max(100 - 2 * cw, 1.0), mh = std::max(60 - 2 * ch, 1.0);
    const double colX[] = {0, cw, 100 - cw}, colW[] = {cw, mw, cw};
    const double rowY[] = {60 - ch, ch, 0}, rowH[] = {ch, mh, ch};
    std::vector<Cell> cells;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) cells.push_back({colX[col], rowY[row], colW[col], rowH[row]});
    return cells;
}

class ScaleGrid9Test : public timeline_test::TimelineTest {
protected:
    void SetUp() override {
        images.add(CORNER, 20, 20);
        images.add(WIDE_EDGE, 60, 20);
        images.add(TALL_EDGE, 20, 20);
        images.add(CENTRE, 60, 20);
        root = Clip::create<Clip>();
        root->set_root(root.get());
        grid = Clip::create<Panel>();
    }
    void TearDown() override {
        root->set_root(nullptr);
        TimelineTest::TearDown();
    }
    void expectCells(double sx, double sy, const std::string& what) {
        const auto want = expected(sx, sy);
        for (int k = 0; k < 9; ++k) {
            Clip& c = *grid->get_children()[k];
            EXPECT_NEAR(c.get_x(), want[k].x, 1e-9) << what << " cell " << k << " x";
            EXPECT_NEAR(c.get_y(), want[k].y, 1e-9) << what << " cell " << k << " y";
            EXPECT_NEAR(c.get_width(), want[k].w, 1e-9) << what << " cell " << k << " width";
            EXPECT_NEAR(c.get_height(), want[k].h, 1e-9) << what << " cell " << k << " height";
        }
    }

    timeline_test::ImageTable images;
    Ref<Clip> root;
    Ref<Panel> grid;
};

TEST_F(ScaleGrid9Test, TheCellsFillTheAreaWithCornersKeptOnScreen) {
    root->addChild(grid);
    struct Case {
        double sx, sy;
    } cases[] = {{1, 1}, {2, 1}, {1, 0.5}, {0.5, 2}, {3, 3}, {1.25, 0.8}};
    for (const auto& c : cases) {
        grid->set_scaleX(c.sx);
        grid->set_scaleY(c.sy);
        const std::string what = std::to_string(c.sx) + " x " + std::to_string(c.sy);
        expectCells(c.sx, c.sy, what);
        // On screen: the corner stays 20 x 20, the centre takes the rest.
        auto corner = grid->get_children()[6]->get_global_rect();
        EXPECT_NEAR(corner->width, 20, 1e-9) << what;
        EXPECT_NEAR(corner->height, 20, 1e-9) << what;
        auto centre = grid->get_children()[4]->get_global_rect();
        EXPECT_NEAR(centre->width, std::max(100 * c.sx - 40, c.sx), 1e-9) << what;
        EXPECT_NEAR(centre->height, std::max(60 * c.sy - 40, c.sy), 1e-9) << what;
    }
}

TEST_F(ScaleGrid9Test, AMiddleNarrowerThanTheCornersKeepsAWidthOfOne) {
    root->addChild(grid);
    grid->set_scaleX(0.25);  // corners 80 wide in the grid's units, the area 100
    grid->set_scaleY(0.5);   // corners 40 tall, the area 60
    expectCells(0.25, 0.5, "squeezed");
    EXPECT_NEAR(grid->get_children()[4]->get_width(), 1, 1e-9);
    EXPECT_NEAR(grid->get_children()[4]->get_height(), 1, 1e-9);
}

TEST_F(ScaleGrid9Test, LaidOutOnlyWhileAttachedWithNineChildren) {
    grid->set_scaleX(2);
    EXPECT_NEAR(grid->get_children()[1]->get_width(), 60, 1e-9) << "detached: the scale is only stored";
    root->addChild(grid);
    expectCells(2, 1, "laid out on attach");

    grid->addChild(Clip::create<Clip>());  // a tenth child
    grid->set_scaleX(1);
    expectCells(2, 1, "ten children: left alone");
    grid->removeChildAt(9);
    grid->set_scaleY(0);  // nothing to show: left alone too
    expectCells(2, 1, "scale 0");
    grid->set_scaleY(1);
    expectCells(1, 1, "back to a real scale");
}

}  // namespace
