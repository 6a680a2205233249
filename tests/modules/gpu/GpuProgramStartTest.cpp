// The desktop program's start-up with its embedded GPU module on the
// offscreen driver's OpenGL renderer: it runs on the GPU layer.

#include "core/gpu/classes/GpuDisplayBackend.h"
#include "modules/gpu/ProgramStart.h"

namespace test_gpu {
namespace {

TEST(GpuProgramStartTest, TheProgramStartsOnTheGpuLayerLoadedFromItsBytes) {
    const ProgramStart run = ProgramStart::run();
    EXPECT_TRUE(run.rootMade);
    EXPECT_TRUE(run.usingGpu);
    EXPECT_TRUE(run.gpuBackend);
    EXPECT_FALSE(run.traced("GPU layer failed"));
    // Nothing is on the screen yet but the backdrop: the same first frame
    // as on the native display list (see the dummy driver's test).
    EXPECT_TRUE(run.plain(0xFFF3E6D0u));
}

}  // namespace
}  // namespace test_gpu
