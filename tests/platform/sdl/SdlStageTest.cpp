/*
 * Opens a real SDL stage for each test and checks its frame loop, backdrop, full-screen switch and
 * the two ways a run ends, by signal and by a quit event. Listeners append the type of each event
 * to a shared log, which the tests compare as a whole. Where SDL video cannot be opened, the tests
 * are skipped.
 */
#include "platform/sdl/SdlStage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using core::types::Function;
using core::types::Ref;
using core::types::Value;
using platform::Stage;
using platform::sdl::SdlStage;

class SdlStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        if (!stage.open(error)) GTEST_SKIP() << "no SDL video: " << error;
    }
    // Logs the text of the event, passed as the listener's first argument. The listener captures
    // this, so it belongs to the fixture's own stage.
    Ref<Function> count(const char* type) {
        Ref<Function> f = Function::of([this](const std::vector<Value>& a) {
            log.push_back(a.at(0).toText());
            return Value();
        });
        stage.addEventListener(type, f);
        return f;
    }
    SdlStage stage{"stage test", 640, 1136};
    std::vector<std::string> log;
};

TEST_F(SdlStageTest, OpensAPortraitWindowAndRunsFramesOnTheBackdrop) {
    EXPECT_GT(stage.stageWidth(), 0);
    // Only the proportion is checked, 1136 / 640 = 1.775, so the window may be scaled.
    EXPECT_NEAR(double(stage.stageHeight()) / stage.stageWidth(), 1136.0 / 640, 0.01);
    count(Stage::ENTER_FRAME);
    stage.setBackdrop(0x336699);
    Uint32 pixel = 0;
    SDL_Surface* shot = nullptr;
    stage.setDrawHook([&](SDL_Renderer* r) {
        // The hook runs again on later frames; one picture is enough, and another would leak the
        // surface before it.
        if (shot) return;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
        // The pitch counts bytes and a pixel takes four, so pitch / 4 is the row length in pixels;
        // this reads the one in the middle.
        pixel = static_cast<Uint32*>(shot->pixels)[(h / 2) * (shot->pitch / 4) + w / 2];
    });
    const Uint64 start = SDL_GetTicks64();
    EXPECT_TRUE(stage.runFrames(30));
    const Uint64 spent = SDL_GetTicks64() - start;
    EXPECT_EQ(log.size(), 30u);
    // 30 frames at 60 per second, whatever the driver presents at; the
    // bound is loose because the machine is shared.
    EXPECT_GE(spent, 400u);
    ASSERT_NE(shot, nullptr);
    // The mask drops the alpha byte, which the backdrop colour does not specify.
    EXPECT_EQ(pixel & 0xFFFFFF, 0x336699u);
    // Kept for a look: the backdrop as the renderer holds it.
    IMG_SavePNG(shot, (::testing::TempDir() + "sdl_stage_backdrop.png").c_str());
    SDL_FreeSurface(shot);
}

TEST_F(SdlStageTest, FullScreenAnnouncesItself) {
    count(Stage::FULL_SCREEN);
    stage.setFullScreen(true);
    EXPECT_TRUE(stage.fullScreen());
    // Already full screen, so nothing is announced: three calls give two events.
    stage.setFullScreen(true);
    stage.setFullScreen(false);
    EXPECT_EQ(log, (std::vector<std::string>{"fullScreen", "fullScreen"}));
}

TEST_F(SdlStageTest, EndsWithUnloadOnAQuitSignal) {
    count(Stage::UNLOAD);
    count(Stage::ENTER_FRAME);
    int frames = 0;
    // The signal is raised inside the third frame, whose event is still logged; no fourth frame
    // may start before unload.
    stage.addEventListener(Stage::ENTER_FRAME, Function::of([&](const std::vector<Value>&) {
                               if (++frames == 3) std::raise(SIGTERM);
                               return Value();
                           }));
    stage.run();  // returns instead of the process ending
    EXPECT_TRUE(stage.unloaded());
    EXPECT_EQ(log, (std::vector<std::string>{"enterFrame", "enterFrame", "enterFrame", "unload"}));
}

TEST_F(SdlStageTest, ClosingTheWindowEndsTheRun) {
    count(Stage::UNLOAD);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // False tells that the run ended before its five frames were done.
    EXPECT_FALSE(stage.runFrames(5));
    EXPECT_EQ(log, (std::vector<std::string>{"unload"}));
}

}  // namespace
