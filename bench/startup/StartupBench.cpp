// Start to the first intro frame, per display back end: the program's boot
// on a real window (SDL's offscreen driver) with the desktop's services, up
// to the end of the first display frame on which the root shows the intro.
// On the native display list the intro is ready in that frame; on the GPU
// layer the module is loaded from its embedded bytes first and the intro
// shows its loading bar. Window and services are made once, outside the
// timing; each iteration boots afresh and ends the run again.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "app/profile/GameConfig.h"
#include "config/GpuMovieBytes.h"
#include "config/Options.h"
#include "core/Boot.h"
#include "core/SoundData.h"
#include "core/Stage.h"
#include "core/utils/Trace.h"
#include "platform/MainQueue.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/MemoryStore.h"
#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/DlModuleLoader.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "platform/sdl/SdlStage.h"
#include "platform/sdl/SteadyClock.h"
#include "platform/sdl/TtfTextService.h"

namespace {

void fresh() {
    platform::MainQueue::instance().drain();
    core::Stage::resetStatics();
    core::Boot::resetStatics();
    core::SoundData::resetStatics();
    app::profile::GameConfig::init_params();
    app::profile::GameConfig::LOBBY_INDEX = 0;
}

void startToFirstIntroFrame(benchmark::State& state, bool gpu) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    core::utils::Trace::sink() = [](const std::string&) {};
    platform::sdl::SteadyClock clock;
    platform::sdl::DlModuleLoader loader;
    platform::sdl::TtfTextService text;
    platform::sdl::SdlBitmapDecoder decoder;
    platform::headless::MemoryStore store;
    platform::sdl::SdlStage stage("bench", config::Options::WINDOW_WIDTH, config::Options::WINDOW_HEIGHT);
    stage.setOpenSize(config::Options::WINDOW_WIDTH, config::Options::WINDOW_HEIGHT);
    std::string error;
    if (!stage.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::sdl::CairoDisplayList display(stage.renderer());
    display.setBackdrop(stage.backdrop());
    if (!gpu) stage.setDrawHook([&display](SDL_Renderer* r) { display.draw(r); });
    platform::Clock::install(&clock);
    platform::ModuleLoader::install(&loader);
    platform::TextService::install(&text);
    platform::BitmapDecoder::install(&decoder);
    platform::Store::install(&store);
    platform::Stage::install(&stage);
    if (!gpu) platform::DisplayList::install(&display);
    bool onGpu = false;
    for (auto _ : state) {
        fresh();
        if (gpu) core::Stage::gpu_module_bytes = config::GpuMovieBytes::data();
        core::Stage::usingGpu = gpu;
        core::Boot::run([] { core::Stage::start(); });
        int frames = 0;
        while ((!core::Stage::root || core::Stage::root->get_currentFrame() != 1) && frames < 120) {
            stage.runFrames(1);
            ++frames;
        }
        onGpu = core::Stage::usingGpu;
        state.PauseTiming();
        core::Stage::unload();
        fresh();
        state.ResumeTiming();
    }
    if (gpu && !onGpu) state.SkipWithError("the GPU layer did not start");
    stage.setDrawHook(nullptr);
    platform::DisplayList::install(nullptr);
    platform::Stage::install(nullptr);
    platform::Store::install(nullptr);
    platform::BitmapDecoder::install(nullptr);
    platform::TextService::install(nullptr);
    platform::ModuleLoader::install(nullptr);
    platform::Clock::install(nullptr);
}

void BM_StartToFirstIntroFrame_Native(benchmark::State& state) { startToFirstIntroFrame(state, false); }
void BM_StartToFirstIntroFrame_Gpu(benchmark::State& state) { startToFirstIntroFrame(state, true); }

BENCHMARK(BM_StartToFirstIntroFrame_Native)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToFirstIntroFrame_Gpu)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
