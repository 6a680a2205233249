// The intro as the player sees it on the native display list, kept as
// pictures in the test's build folder: every state of the loading bar and
// the ready screen, in both page modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/headband/Headband.h"
#include "app/headband/HeadbandLoader.h"
#include "support/RootRun.h"

namespace {

using app::headband::Headband;
using app::headband::HeadbandLoader;
using core::display::Clip;
using core::types::Ref;

struct Shape {
    int width, height;
    const char* name;
};

class IntroPicturesTest : public support::RootRun, public ::testing::WithParamInterface<Shape> {
protected:
    IntroPicturesTest() : RootRun(GetParam().width, GetParam().height) {}

    uint32_t at(double x, double y) const {
        // The intro's units to window pixels: the page is stretched to the
        // window, and in the 2:3 mode the intro stretches back by 1136/960.
        const Shape& s = GetParam();
        const double sy = double(s.height) / 1136 * (s.width * 3 == s.height * 2 ? 1136.0 / 960 : 1);
        return display.pixel(int(x * s.width / 640), int(y * sy));
    }
    static bool reddish(uint32_t p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 150; }
    static bool dark(uint32_t p) { return ((p >> 16) & 0xFF) < 90 && (p & 0xFF) < 120; }
};

TEST_P(IntroPicturesTest, EveryBarStateAndTheReadyScreen) {
    display.enableRendering();
    boot();
    tick();
    // The loading intro: on this list it loads at once, so a second intro
    // of its own, never attached, shows each state of its bar in the
    // window's place of the screens.
    auto loading = Clip::create<Headband>();
    loading->resize();
    root().getContainer()->addChild(Ref<core::display::IDisplayObject>(loading->getContainer()));
    Ref<HeadbandLoader> bar = loading->findChild<HeadbandLoader>();
    ASSERT_TRUE(bar);
    root().get_children().front()->set_visible(false);
    for (int k = 0; k <= 24; ++k) {
        bar->gotoAndStop(k);
        display.present();
        char name[64];
        std::snprintf(name, sizeof name, "intro_%s_loading_%02d.png", GetParam().name, k);
        display.writePng(name);
        // The bar stands from x 195 to 445, 36 high from y 422.35; it is
        // filled to its k/24, and nothing of it shows left of its start.
        const double y = 422.35 + 18, fill = std::max(250.0 * k / 24, 28.0);
        if (k >= 1) {
            EXPECT_TRUE(reddish(at(195 + fill - 8, y))) << "state " << k;
        }
        if (k <= 22) {
            EXPECT_TRUE(dark(at(195 + fill + 8, y))) << "state " << k;
        }
        // Nothing of the bar left of its start: the splash's own colours.
        EXPECT_FALSE(dark(at(190, y))) << "state " << k;
    }
    root().getContainer()->removeChild(Ref<core::display::IDisplayObject>(loading->getContainer()));
    root().get_children().front()->set_visible(true);
    tick(19);
    display.present();
    display.writePng(std::string("intro_") + GetParam().name + "_ready.png");
}

INSTANTIATE_TEST_SUITE_P(Modes, IntroPicturesTest,
                         ::testing::Values(Shape{640, 1136, "mode0"}, Shape{640, 960, "mode1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
