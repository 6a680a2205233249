// Starting the GPU layer on the window, its failures at start and after,
// and its end.

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "config/BaseRoot.h"
#include "core/display/IDisplayBackend.h"
#include "core/display/TextField.h"
#include "core/Boot.h"
#include "core/Stage.h"
#include "core/utils/Trace.h"
#include "modules/gpu/GpuRootFixture.h"
#include "platform/WindowRenderer.h"
#include "platform/headless/HeadlessModuleLoader.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "support/SceneKit.h"
#include "support/ShotCompare.h"

namespace test_gpu {
namespace {

class GpuRootStartTest : public GpuRootFixture {
protected:
    // The engine's start-up over this GPU root, as the program runs it,
    // with its traces kept; its load completes at the first frame.
    void startProgram() {
        loader.provide(bytes, [this] { return Ref<core::types::Object>(root); });
        clock_scope.emplace(&clock);
        loader_scope.emplace(&loader);
        core::utils::Trace::sink() = [this](const std::string& line) { traces.push_back(line); };
        core::Stage::resetStatics();
        core::Stage::usingGpu = true;
        core::Stage::gpu_module_bytes = bytes;
        core::Boot::run([] { core::Stage::start(); });
        window.frames(1);
    }
    void endProgram() {
        core::Stage::resetStatics();
        core::utils::Trace::sink() = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        loader_scope.reset();
        clock_scope.reset();
    }

    platform::headless::ManualClock clock;
    platform::headless::HeadlessModuleLoader loader;
    const unsigned char bytes[4] = {0x7f, 'E', 'L', 'F'};
    std::optional<platform::Clock::Scope> clock_scope;
    std::optional<platform::ModuleLoader::Scope> loader_scope;
    std::vector<std::string> traces;
};

TEST_F(GpuRootStartTest, StartsOnTheWindowsOpenGlRendererAndMakesItsRoot) {
    const int before = window.stage().listenerCount();
    start();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(errors, 0);
    ASSERT_TRUE(root->_gpu);
    EXPECT_TRUE(root->_gpu->running());
    ASSERT_TRUE(GpuGameRoot::game_root);
    EXPECT_EQ(GpuGameRoot::game_root.get(), root->_gpu->root().get());
    EXPECT_TRUE(GpuGameRoot::game_root->onStage());
    // Display frames and the end of the run.
    EXPECT_EQ(window.stage().listenerCount(), before + 2);
    EXPECT_TRUE(root->isApp());
    EXPECT_TRUE(root->isDesktop());

    // Joining again starts nothing more.
    start();
    EXPECT_EQ(starts, 1);
}

TEST_F(GpuRootStartTest, RemoveTearsTheLayerDownAndLeavesTheStage) {
    const int before = window.stage().listenerCount();
    start();
    auto container = stageSprite();
    auto image = root->createImage(3, 2, support::testAtlas(), 0, 0, 16, 16);
    container->addChild(image);
    root->remove();
    EXPECT_FALSE(root->_gpu);
    EXPECT_FALSE(GpuGameRoot::game_root);
    EXPECT_EQ(window.stage().listenerCount(), before);
    // What the engine still holds lives on and draws nothing; calls on it
    // are harmless.
    EXPECT_FALSE(image->drawable());
    root->addChildIn(container.get(), root->createImage(4, 2, nullptr, 0, 0, 8, 8));
    root->resize(640, 1136, true);
    window.frames(1);
}

TEST_F(GpuRootStartTest, TheEndOfTheRunRemovesTheLayer) {
    start();
    ASSERT_TRUE(root->_gpu);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window.frames(1);
    EXPECT_TRUE(window.stage().unloaded());
    EXPECT_FALSE(root->_gpu);
    EXPECT_FALSE(GpuGameRoot::game_root);
}

// No accelerated renderer, or no window at all: "on_error" at once, then
// the layer is gone and nothing of it stays on the stage.
class NoSurfaceTest : public ::testing::Test {
protected:
    void expectFallBack(platform::Stage& stage) {
        auto root = make<GpuRoot>();
        int starts = 0, errors = 0;
        root->set("on_start", Function::of([&](const std::vector<Value>&) {
                      ++starts;
                      return Value();
                  }));
        root->set("on_error", Function::of([&](const std::vector<Value>&) {
                      ++errors;
                      return Value();
                  }));
        const int before = stage.listenerCount();
        root->addToStage(platform::ModuleHost::ofCurrent());
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(root->_gpu);
        EXPECT_FALSE(GpuGameRoot::game_root);
        EXPECT_FALSE(root->onStage());
        EXPECT_EQ(stage.listenerCount(), before);
    }
};

TEST_F(NoSurfaceTest, ASoftwareRendererIsNoGpuSurface) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    support::GpuStage window(100, 100);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    ASSERT_TRUE(window.ready()) << window.error();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window.stage().renderer(), &info);
    ASSERT_STREQ(info.name, "software");
    expectFallBack(window.stage());
}

TEST_F(NoSurfaceTest, AStageWithoutAWindowIsNoGpuSurface) {
    platform::headless::HeadlessStage stage(640, 1136);
    platform::Stage::Scope in_force(&stage);
    platform::WindowRenderer::Scope no_window(nullptr);
    expectFallBack(stage);
}

// The engine's start-up over this GPU layer: a failure after start is
// traced, tears the layer down and runs start-up no second time; the
// program goes on on the native display list.
TEST_F(GpuRootStartTest, AnErrorAfterStartIsTracedAndStartUpRunsOnce) {
    startProgram();
    ASSERT_TRUE(core::Stage::root);
    EXPECT_EQ(starts, 0);  // the program's callbacks replaced the test's
    EXPECT_TRUE(core::Stage::usingGpu);
    EXPECT_TRUE(core::Stage::isApp);
    Ref<core::Root> first = core::Stage::root;
    const int listeners = window.stage().listenerCount();

    root->_gpu->onError("the device went away");
    EXPECT_EQ(core::Stage::root.get(), first.get());
    EXPECT_EQ(window.stage().listenerCount(), listeners - 2);  // the layer's own two
    EXPECT_FALSE(core::Stage::usingGpu);
    EXPECT_FALSE(root->_gpu);
    bool ignored = false;
    for (const auto& t : traces) ignored = ignored || t.find("after start") != std::string::npos;
    EXPECT_TRUE(ignored);
    window.frames(2);  // the program goes on without a GPU layer
    endProgram();
}

// A failure after start hands the whole tree to the native display list:
// its next frames show what the GPU layer drew, and changes go on showing.
TEST_F(GpuRootStartTest, AFailureAfterStartShowsTheSamePictureOnTheNativeDisplayList) {
    platform::sdl::SdlBitmapDecoder decoder;
    // The desktop program's native display list, shown through the window
    // surface before the GPU layer takes the window and after it leaves.
    platform::sdl::CairoDisplayList display;
    display.setWindow(window.stage().window());
    display.setBackdrop(window.stage().backdrop());
    window.stage().setPicture(&display);
    platform::DisplayList::Scope display_scope(&display);
    platform::BitmapDecoder::Scope decoder_scope(&decoder);
    startProgram();
    ASSERT_TRUE(core::Stage::root);
    ASSERT_TRUE(core::Stage::usingGpu);
    // The root's empty frame: the scene alone is shown, and the intro (whose
    // preload the failure ends) changes nothing on the way.
    core::Stage::root->gotoAndStop(0);

    // Pictures of the program's atlases in design units, a group under
    // alpha with a turned child, a mask and a text.
    using core::display::Clip;
    Ref<Clip> scene = Clip::create<Clip>();
    core::Stage::root->addChild(scene);
    support::SceneKit k{scene};
    for (int n = 0; n < 6; ++n) {
        auto s = k.sprite(scene, n * 7, 40 + 100 * (n % 3), 80 + 300 * (n / 3));
        s->set_scaleX(2.5);
        s->set_scaleY(1.5);
    }
    auto faded = k.group(scene, 100, 700);
    faded->set_alpha(0.5);
    k.sprite(faded, 3, 0, 0)->set_scaleX(4);
    k.sprite(faded, 5, 60, 40)->set_rotation(30);
    faded->setMaskRect(0, 0, 400, 150);
    k.add(scene,
          Clip::create<core::display::TextField>(400, 80, "Score 1234", 60, "16711680", "left", "HelveticaNeue",
                                                 false, false, 0),
          60, 950);
    const support::Shot onGpu = window.shootAs("fallback_gpu");

    root->_gpu->onError("the device went away");
    EXPECT_FALSE(core::Stage::usingGpu);
    EXPECT_FALSE(root->_gpu);
    EXPECT_TRUE(core::display::IDisplayBackend::current());
    const support::Shot onNative = window.shootAs("fallback_native");
    const support::Difference d = support::compare(onGpu, onNative);
    std::printf("[ figures  ] fall-back: %d edge, %d interior pixels differ\n", d.edge, d.interior);
    EXPECT_EQ(d.interior, 0);
    EXPECT_LT(d.edge, 400);
    const auto plain = std::count(onNative.pixels.begin(), onNative.pixels.end(), onNative.at(0, 0));
    EXPECT_LT(plain, long(onNative.pixels.size()) * 9 / 10) << "the native frame shows the scene";
    // The tree goes on showing its changes there, a node made later too.
    scene->set_visible(false);
    k.sprite(core::Stage::root, 0, 0, 0)->set_scaleX(1);
    const support::Shot later = window.shootAs("fallback_later");
    EXPECT_GT(support::compare(onNative, later).interior, 100);

    endProgram();
    window.stage().setDrawHook(nullptr);
    window.stage().setPicture(nullptr);
}

}  // namespace
}  // namespace test_gpu
