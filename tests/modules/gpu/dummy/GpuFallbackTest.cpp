// The desktop program's start-up where no accelerated renderer can be made
// (SDL's dummy video driver gives only the software one): the GPU module
// loads, reports the failure, and the program runs on the native display
// list from the same first frame.

#include <cstdlib>

#include "core/gpu/classes/GpuDisplayBackend.h"
#include "modules/gpu/ProgramStart.h"

namespace test_gpu {
namespace {

// Before any SDL call of this test binary, whatever the caller chose.
struct DummyVideo {
    DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
} const dummy_video;

TEST(GpuFallbackTest, WithoutAnAcceleratedRendererTheProgramStartsOnTheNativeDisplayList) {
    const ProgramStart run = ProgramStart::run();
    EXPECT_TRUE(run.traced("not an accelerated OpenGL one")) << (run.traces.empty() ? "" : run.traces[0]);
    EXPECT_TRUE(run.rootMade);
    EXPECT_FALSE(run.usingGpu);
    EXPECT_FALSE(run.gpuBackend);
    EXPECT_FALSE(run.traced("second time"));
    EXPECT_TRUE(run.plain(0xFFF3E6D0u));
}

}  // namespace
}  // namespace test_gpu
