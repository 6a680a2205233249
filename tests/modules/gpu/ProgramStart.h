#pragma once
// The program's own start-up on a real window, as the desktop program runs
// it: the GPU module loaded from its embedded bytes by the system's dynamic
// loader, the desktop clock and text service; then the first display frame
// is kept. Whichever back end start-up ends on, the program must come up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/GpuMovieBytes.h"
#include "core/Boot.h"
#include "core/Stage.h"
#include "core/utils/Trace.h"
#include "platform/sdl/DlModuleLoader.h"
#include "platform/sdl/SteadyClock.h"
#include "support/GpuStage.h"

namespace test_gpu {

struct ProgramStart {
    support::Shot firstFrame;
    std::vector<std::string> traces;
    bool rootMade = false;
    bool usingGpu = false;
    bool gpuBackend = false;

    // Starts the program on a 320 x 568 window, runs its first frames and
    // ends it again.
    static ProgramStart run() {
        ProgramStart out;
        support::GpuStage window(320, 568);
        EXPECT_TRUE(window.ready()) << window.error();
        if (!window.ready()) return out;
        window.stage().setBackdrop(0xF3E6D0);
        platform::sdl::SteadyClock clock;
        platform::sdl::DlModuleLoader loader;
        platform::Clock::Scope clock_scope(&clock);
        platform::ModuleLoader::Scope loader_scope(&loader);
        core::utils::Trace::sink() = [&out](const std::string& line) { out.traces.push_back(line); };
        core::Stage::resetStatics();
        core::Stage::gpu_module_bytes = config::GpuMovieBytes::data();
        core::Stage::usingGpu = true;

        core::Boot::run([] { core::Stage::start(); });
        out.firstFrame = window.shootAs("program_first_frame");
        window.frames(2);
        out.rootMade = bool(core::Stage::root);
        out.usingGpu = core::Stage::usingGpu;
        out.gpuBackend = dynamic_cast<core::gpu::classes::GpuDisplayBackend*>(core::display::IDisplayBackend::current());

        core::Stage::unload();
        core::Stage::resetStatics();
        core::utils::Trace::sink() = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        return out;
    }

    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    // Every pixel of the first frame is the colour.
    bool plain(uint32_t argb) const {
        if (firstFrame.pixels.empty()) return false;
        for (uint32_t p : firstFrame.pixels)
            if (p != argb) return false;
        return true;
    }
};

}  // namespace test_gpu
