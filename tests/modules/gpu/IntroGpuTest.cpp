// The intro on the GPU layer, loaded from the program's embedded module on
// the offscreen driver's OpenGL renderer: one atlas made per display frame,
// the bar walking with them, the buttons only when all twenty are in; then
// the start button leads to the lobby in 19 ticks. Pictures of the loading
// and the ready intro are kept in both page modes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headband/Headband.h"
#include "app/headband/HeadbandLoader.h"
#include "config/BaseRoot.h"
#include "config/GpuMovieBytes.h"
#include "core/Boot.h"
#include "core/SoundData.h"
#include "core/Stage.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/MemoryStore.h"
#include "platform/sdl/DlModuleLoader.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "support/GpuStage.h"
#include "support/RootRun.h"

namespace test_gpu {
namespace {

using app::headband::Headband;
using app::headband::HeadbandLoader;
using config::BaseRoot;

// One window size to run the intro in; name becomes both the ending of the test's name and a part
// of the picture names.
struct Shape {
    int width, height;
    const char* name;
};

class IntroGpuTest : public ::testing::TestWithParam<Shape> {
protected:
    // The services are installed before Boot::run(), because start-up already uses them. The
    // module bytes and the GPU flag are set after freshStatics() and before start(), which reads
    // them.
    void SetUp() override {
        ASSERT_TRUE(window.ready()) << window.error();
        support::freshStatics();
        clock.set(10000);
        platform::Clock::install(&clock);
        platform::ModuleLoader::install(&loader);
        platform::Store::install(&store);
        platform::BitmapDecoder::install(&decoder);
        platform::Input::install(&input);
        core::Stage::gpu_module_bytes = config::GpuMovieBytes::data();
        core::Stage::usingGpu = true;
        core::Boot::run([] { core::Stage::start(); });
    }
    // The stage is unloaded while the services are still installed, and these then go in the
    // reverse order of SetUp(). The pointers must be cleared here, since the members they point to
    // are destroyed right after.
    void TearDown() override {
        core::Stage::unload();
        support::freshStatics();
        platform::Input::install(nullptr);
        platform::BitmapDecoder::install(nullptr);
        platform::Store::install(nullptr);
        platform::ModuleLoader::install(nullptr);
        platform::Clock::install(nullptr);
    }
    // Looked up afresh on each call; null before the root exists or while it has no Headband
    // child.
    core::types::Ref<Headband> intro() { return core::Stage::root ? core::Stage::root->findChild<Headband>() : nullptr; }
    std::string shotName(const char* what) const { return std::string("intro_gpu_") + GetParam().name + "_" + what; }

    // Must stay above input, which is built from window.stage(): members are made in this order
    // and destroyed in reverse.
    support::GpuStage window{GetParam().width, GetParam().height};
    platform::headless::ManualClock clock;
    platform::sdl::DlModuleLoader loader;
    platform::headless::MemoryStore store;
    platform::sdl::SdlBitmapDecoder decoder;
    platform::headless::HeadlessInput input{window.stage()};
};

TEST_P(IntroGpuTest, TheBarWalksWithTheAtlasesThenStartLeadsToTheLobby) {
    ASSERT_TRUE(core::Stage::usingGpu) << "the GPU layer did not start";
    std::vector<int> walk;
    int frames = 0;
    // The limit of 60 frames turns a load that never ends into a failed assertion below instead of
    // a hang.
    while (frames++ < 60) {
        if (frames == 8) window.shootAs(shotName("loading"));
        else window.frames(1);
        auto i = intro();
        if (!i) continue;
        if (i->get_currentFrame() == 1) break;
        auto bar = i->findChild<HeadbandLoader>();
        ASSERT_TRUE(bar);
        // The buttons only come with the last atlas.
        EXPECT_FALSE(i->getChildByName("button"));
        // Only a change of the bar's frame is noted, so 1, 1, 2 is kept as 1, 2 and the result
        // does not depend on how long a step stays.
        if (walk.empty() || walk.back() != bar->get_currentFrame()) walk.push_back(bar->get_currentFrame());
    }
    ASSERT_TRUE(intro());
    ASSERT_EQ(intro()->get_currentFrame(), 1);
    // Whether a frame was seen before the bar's first step does not matter, so a leading 0 is
    // dropped.
    if (!walk.empty() && walk.front() == 0) walk.erase(walk.begin());
    // The values are 1.2 times 1 to 19, rounded: 2.4 gives 2 and 3.6 gives 4, which is why 3, 9,
    // 15 and 21 are skipped. There is no twentieth value, as the intro is then on frame 1 and the
    // loop has ended.
    EXPECT_EQ(walk, (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 23}));
    // Exactly two to three, in whole numbers: 640 * 3 equals 960 * 2, but not 1136 * 2.
    const bool mode1 = GetParam().width * 3 == GetParam().height * 2;
    EXPECT_DOUBLE_EQ(intro()->getChildByName("button")->get_y(), mode1 ? 841.05 : 906.05);
    EXPECT_DOUBLE_EQ(intro()->getChildByName("animation")->get_y(), mode1 ? 204.7 : 224.7);
    EXPECT_DOUBLE_EQ(intro()->getChildByName("button_connect")->get_y(), mode1 ? 955 : 1020);
    window.frames(20);
    window.shootAs(shotName("ready"));

    // Start, in window pixels.
    const double sx = GetParam().width / 640.0, sy = GetParam().height / 1136.0 * (mode1 ? 1136.0 / 960 : 1);
    const double by = mode1 ? 841.05 : 906.05;
    // Both scales come to 1 for the two shapes, so the press lands at (320, 954.05) in mode0 and
    // (320, 889.05) in mode1.
    input.press((163 + 157) * sx, (by + 48) * sy);
    input.release((163 + 157) * sx, (by + 48) * sy);
    auto& root = *core::Stage::root;
    // Read with no frame run since the release: the click itself must already have chosen the
    // lobby, and the ticks counted below are only the way there.
    ASSERT_EQ(root.get_prev_frame_index(), BaseRoot::FRAME_LOBBY);
    int ticks = 0;
    while (root.get_play_state() != core::display::Clip::STATE_STOP && ticks < 60) {
        window.frames(1);
        ++ticks;
    }
    EXPECT_EQ(ticks, 19);
    EXPECT_EQ(root.get_currentFrame(), BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(core::SoundData::current_background, BaseRoot::THEME);
}

INSTANTIATE_TEST_SUITE_P(Modes, IntroGpuTest,
                         ::testing::Values(Shape{640, 1136, "mode0"}, Shape{640, 960, "mode1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test_gpu
