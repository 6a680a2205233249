// Linked into every test executable: the defaults a test run needs, whoever
// starts it (ctest, a debugger, the binary by hand).

#include <cstdlib>

namespace {

// SDL without a display or a sound card: the offscreen video driver (a real
// OpenGL renderer on Mesa) and the dummy audio driver, unless the caller
// chose others.
struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} const test_environment;

}  // namespace
