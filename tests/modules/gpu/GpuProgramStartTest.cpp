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
    // The atlases are unpacked from the program's own bytes, so the very
    // first frame already shows the intro's splash over the backdrop (the
    // native fall-back of the dummy driver's test has no display list
    // installed and shows the backdrop alone).
    EXPECT_FALSE(run.traced("could not be decoded"));
    EXPECT_FALSE(run.plain(0xFFF3E6D0u));
}

}  // namespace
}  // namespace test_gpu
