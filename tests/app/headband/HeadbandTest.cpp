// The intro on the native display list, as a player meets it: loaded at
// once inside the loader's attach, so it is ready on the first tick and
// laid out for the window's shape; its picture slides in over 19 ticks.

#include "app/headband/Headband.h"

#include <gtest/gtest.h>

#include "app/headband/ButtonFacebookConnect.h"
#include "app/headband/ButtonStartGame.h"
#include "app/headband/HeadbandAnimation.h"
#include "app/headband/HeadbandLoader.h"
#include "config/BaseRoot.h"
#include "support/RootRun.h"

namespace {

using app::headband::Headband;
using core::display::Clip;
using core::types::Ref;

class HeadbandTest : public support::RootRun {
protected:
    Ref<Headband> intro() { return root().findChild<Headband>(); }
    double yOf(const char* name) {
        auto c = intro()->getChildByName(name);
        return c ? c->get_y() : -1;
    }
};

TEST_F(HeadbandTest, ReadyOnTheFirstTickAndLaidOutForEachWindowShape) {
    stage.setSize(640, 960, false);
    boot();
    tick();
    ASSERT_TRUE(intro());
    EXPECT_EQ(intro()->get_currentFrame(), 1);
    EXPECT_EQ(intro()->get_resize_mode(), 1);
    EXPECT_FALSE(intro()->findChild<app::headband::HeadbandLoader>());
    EXPECT_DOUBLE_EQ(yOf("button"), 841.05);
    EXPECT_DOUBLE_EQ(yOf("animation"), 204.7);
    EXPECT_DOUBLE_EQ(yOf("button_connect"), 955);
    EXPECT_DOUBLE_EQ(intro()->get_scaleY(), 1.1833333333333333);
    // x as the builder places them.
    EXPECT_DOUBLE_EQ(intro()->getChildByName("button")->get_x(), 163);
    EXPECT_DOUBLE_EQ(intro()->getChildByName("animation")->get_x(), 45.1);
    // The window changes shape while the intro is shown.
    stage.setSize(640, 1136);
    EXPECT_DOUBLE_EQ(yOf("button"), 906.05);
    EXPECT_DOUBLE_EQ(yOf("animation"), 224.7);
    EXPECT_DOUBLE_EQ(yOf("button_connect"), 1020);
    EXPECT_DOUBLE_EQ(intro()->get_scaleY(), 1);
    stage.setSize(320, 480);
    EXPECT_DOUBLE_EQ(yOf("button"), 841.05);
    EXPECT_DOUBLE_EQ(yOf("button_connect"), 955);
}

TEST_F(HeadbandTest, ThePictureSlidesInOverNineteenTicksAndStops) {
    boot();
    tick();
    auto picture = ref_cast<app::headband::HeadbandAnimation>(intro()->getChildByName("animation"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_currentFrame(), 0);
    tick(18);
    EXPECT_EQ(picture->get_currentFrame(), 18);
    tick();
    EXPECT_EQ(picture->get_currentFrame(), 19);
    EXPECT_EQ(picture->get_play_state(), Clip::STATE_STOP);
    tick(5);
    EXPECT_EQ(picture->get_currentFrame(), 19);
}

TEST_F(HeadbandTest, StartPlaysItsSoundAndTheConnectButtonStaysHiddenOnTheDesktop) {
    boot();
    tick();
    // The start sound played once, on a channel of its own.
    EXPECT_EQ(mixer.played().size(), 1u);
    ASSERT_TRUE(core::SoundData::sounds_interval);
    EXPECT_TRUE(core::SoundData::sounds_interval->hasOwnProperty(Headband::SOUND_START));
    auto connect = ref_cast<app::headband::ButtonFacebookConnect>(intro()->getChildByName("button_connect"));
    ASSERT_TRUE(connect);
    EXPECT_FALSE(connect->get_visible());
    // A tap where it would stand does nothing.
    tap(163 + 157, 1020 + 48);
    EXPECT_EQ(root().get_prev_frame_index(), config::BaseRoot::FRAME_HEADBAND);
    // The start button disables itself on its tap and asks for the lobby.
    auto start = ref_cast<app::headband::ButtonStartGame>(intro()->getChildByName("button"));
    ASSERT_TRUE(start);
    tap(163 + 157, 906.05 + 48);
    EXPECT_FALSE(start->enabled);
    EXPECT_EQ(start->get_currentFrame(), 4);
    EXPECT_EQ(root().get_prev_frame_index(), config::BaseRoot::FRAME_LOBBY);
}

TEST_F(HeadbandTest, TheBarShowsTheFrameNearestToTheFraction) {
    auto bar = Clip::create<app::headband::HeadbandLoader>();
    const int want[21] = {0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 23, 24};
    for (int k = 0; k <= 20; ++k) {
        bar->load_progress(k, 20);
        EXPECT_EQ(bar->get_currentFrame(), want[k]) << k;
    }
    // Nothing to load: no fraction, frame 0 (and the intro would start).
    bar->load_progress(0, 0);
    EXPECT_EQ(bar->get_currentFrame(), 0);
}

}  // namespace
