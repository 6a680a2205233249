// `resize`: the viewport follows the window, the first viewport is the
// reference of the GPU layer's coordinates, and the GPU root fits the design
// area in, stretched or letterboxed.

#include "modules/gpu/GpuRootFixture.h"

namespace test_gpu {
namespace {

struct ResizeCase {
    const char* name;
    int firstWidth, firstHeight;  // the window at the first resize
    int width, height;            // the window now
    bool stretch;
    double x, y, scaleX, scaleY;  // the GPU root, in the layer's coordinates
    int left, top, right, bottom; // the design area on screen
};

class GpuRootResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(GpuRootResizeTest, FitsTheDesignAreaIntoTheWindow) {
    const ResizeCase& c = GetParam();
    support::GpuStage window(c.firstWidth, c.firstHeight);
    ASSERT_TRUE(window.ready()) << window.error();
    auto root = make<GpuRoot>();
    root->resize(640, 1136, c.stretch);  // before start: nothing
    EXPECT_FALSE(root->init_rect);
    root->addToStage(platform::ModuleHost::ofCurrent());
    root->resize(640, 1136, c.stretch);
    ASSERT_TRUE(root->init_rect);
    EXPECT_EQ(root->init_rect->width, c.firstWidth);
    if (c.width != c.firstWidth || c.height != c.firstHeight) {
        window.setSize(c.width, c.height);
        root->resize(640, 1136, c.stretch);
    }
    EXPECT_EQ(root->init_rect->width, c.firstWidth);
    EXPECT_EQ(root->init_rect->height, c.firstHeight);
    const auto& g = GpuGameRoot::game_root;
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->x(), c.x, 1e-9);
    EXPECT_NEAR(g->y(), c.y, 1e-9);
    EXPECT_NEAR(g->scaleX(), c.scaleX, 1e-9);
    EXPECT_NEAR(g->scaleY(), c.scaleY, 1e-9);

    // The layer's coordinates span the first viewport, shown over the window.
    EXPECT_EQ(root->_gpu->stageWidth(), c.firstWidth);
    EXPECT_EQ(root->_gpu->stageHeight(), c.firstHeight);
    EXPECT_EQ(root->_gpu->viewport().width, c.width);
    EXPECT_EQ(root->_gpu->viewport().height, c.height);
    // The offscreen driver's picture keeps the size the window opened at,
    // so only a window that kept it is looked at.
    if (c.width != c.firstWidth || c.height != c.firstHeight) {
        root->remove();
        return;
    }

    // The design area painted red: a 16 x 16 square of a red atlas scaled
    // over it (red around it too, so the scaled edges stay sharp).
    auto area = root->createSprite();
    area->setScaleX(640.0 / 16);
    area->setScaleY(1136.0 / 16);
    area->addChild(root->createImage(0, 0, make<platform::BitmapData>(32, 32, true, 0xFFFF0000u), 8, 8, 16, 16));
    root->addInRoot(area);
    const support::Shot shot = window.shootAs("gpu_resize");
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    const int midY = (c.top + c.bottom) / 2, midX = (c.left + c.right) / 2;
    EXPECT_TRUE(support::near(shot.at(c.left + 1, midY), 0xFFFF0000u, 0));
    EXPECT_TRUE(support::near(shot.at(c.right - 2, midY), 0xFFFF0000u, 0));
    EXPECT_TRUE(support::near(shot.at(midX, c.top + 1), 0xFFFF0000u, 0));
    EXPECT_TRUE(support::near(shot.at(midX, c.bottom - 2), 0xFFFF0000u, 0));
    if (c.left > 0) {
        EXPECT_TRUE(support::near(shot.at(c.left - 2, midY), 0xFFFFFFFFu, 0));
    }
    if (c.right < c.width) {
        EXPECT_TRUE(support::near(shot.at(c.right + 1, midY), 0xFFFFFFFFu, 0));
    }
    root->remove();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GpuRootResizeTest,
    ::testing::Values(
        // The first viewport is the window: 640 x 1136 window pixels, 180 from the left.
        ResizeCase{"Wide", 1000, 1136, 1000, 1136, false, 180, 0, 1, 1, 180, 0, 820, 1136},
        ResizeCase{"Tall", 320, 800, 320, 800, false, 0, 116, 0.5, 0.5, 0, 116, 320, 684},
        // Widened after the first viewport: the layer's coordinates stretch
        // with the window, the root squeezes back to keep the proportion.
        ResizeCase{"Widened", 640, 1136, 1280, 1136, false, 160, 0, 0.5, 1, 320, 0, 960, 1136},
        ResizeCase{"Lowered", 640, 1136, 640, 568, false, 160, 0, 0.5, 1, 160, 0, 480, 568},
        ResizeCase{"Stretched", 640, 1136, 750, 1334, true, 0, 0, 1, 1, 0, 0, 750, 1334},
        ResizeCase{"SmallFirstViewport", 320, 568, 320, 568, true, 0, 0, 0.5, 0.5, 0, 0, 320, 568}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test_gpu
