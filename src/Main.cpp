// The desktop program: one SDL window as the stage, the platform services
// installed, then the boot, then display frames until the window closes or
// the process is asked to quit.

#include "Main.h"

#include <malloc.h>

#include <cstdlib>

#include <string>

#include "config/GpuMovieBytes.h"
#include "config/Options.h"
#include "core/Boot.h"
#include "core/ImageData.h"
#include "core/Stage.h"
#include "core/utils/Trace.h"
#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/DlModuleLoader.h"
#include "platform/sdl/FileSettings.h"
#include "platform/sdl/FileStore.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/SdlStage.h"
#include "platform/sdl/SteadyClock.h"
#include "platform/sdl/SystemRandom.h"
#include "platform/sdl/TtfTextService.h"

void Main::main() { core::Stage::start(); }

int main() {
    // Large blocks (pictures, atlases, the driver's textures) come straight
    // from the system and go back to it when freed, rather than raising
    // the threshold and staying in the heap: an atlas released once it is
    // on the GPU gives its memory back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The settings file is read once, here; its values never reach the trace.
    platform::sdl::FileSettings settings;
    platform::sdl::SteadyClock clock;
    platform::sdl::SystemRandom random;
    platform::sdl::DlModuleLoader loader;
    // The records (room and tuning values, player profile) as files in the
    // XDG data folder.
    platform::sdl::FileStore store;
    platform::sdl::TtfTextService text;
    // The intro's atlases unpack while the window and its renderer are set up.
    core::ImageData::prefetch(core::ImageData::firstScreenAtlases());
    platform::sdl::SdlStage stage("Tol Vane", config::Options::WINDOW_WIDTH, config::Options::WINDOW_HEIGHT);
    std::string error;
    if (!stage.open(error)) {
        TRACE("cannot open the window: ", error);
        return 1;
    }
    // The sound output opens once the first frame is out (or at the first
    // sound, if one comes sooner); without an output device the game runs
    // on silently.
    platform::sdl::SdlMixer mixer;
    // The native display list, drawn at window resolution and shown in the
    // window just before each frame is presented.
    platform::sdl::SdlBitmapDecoder decoder;
    platform::sdl::CurlHttp http;
    // Its picture goes to the window through the window surface, only
    // where it changed: the cheapest way (bench/app compares them).
    // TOL_NATIVE_PRESENT=renderer shows it as a texture on the window's
    // renderer instead, for comparison. A frame is presented only when the
    // picture changed.
    const char* way = std::getenv("TOL_NATIVE_PRESENT");
    const bool onRenderer = way && std::string(way) == "renderer";
    platform::sdl::CairoDisplayList display(onRenderer ? stage.renderer() : nullptr);
    if (!onRenderer) display.setWindow(stage.window());
    display.setBackdrop(stage.backdrop());
    stage.setPicture(&display);

    platform::sdl::SdlInput input(stage);
    // Each service is in force until the end of main, where the previous
    // one (none) comes back, before the services themselves go.
    platform::Settings::Scope settings_scope(&settings);
    platform::Clock::Scope clock_scope(&clock);
    platform::RandomSource::Scope random_scope(&random);
    platform::ModuleLoader::Scope loader_scope(&loader);
    platform::Store::Scope store_scope(&store);
    platform::TextService::Scope text_scope(&text);
    platform::BitmapDecoder::Scope decoder_scope(&decoder);
    platform::Http::Scope http_scope(&http);
    platform::DisplayList::Scope display_scope(&display);
    platform::Stage::Scope stage_scope(&stage);
    platform::WindowRenderer::Scope window_scope(&stage);
    platform::Input::Scope input_scope(&input);
    platform::SoundMixer::Scope mixer_scope(&mixer);

    // The GPU layer comes with the program as a module of its own.
    core::Stage::gpu_module_bytes = config::GpuMovieBytes::data();
    core::Boot::run(&Main::main);
    while (stage.presentedFrames() == 0 && stage.runFrames(1)) {
    }
    if (!stage.unloaded()) mixer.open();
    stage.run();

    // The run ends while its services are still in force: nothing may
    // reach them later.
    core::Stage::resetStatics();
    stage.setDrawHook(nullptr);
    stage.setPicture(nullptr);
    return 0;
}
