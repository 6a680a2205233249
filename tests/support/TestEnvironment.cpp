// Linked into every test executable: the defaults a test run needs, whoever
// starts it (ctest, a debugger, the binary by hand).

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TOL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOL_LEAK_CHECK 1
#endif
#endif
#ifdef TOL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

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

#ifdef TOL_LEAK_CHECK
// In the sanitizer build the leak check runs once every test has run, not
// at the process's exit: there it raced with the OpenGL driver's threads
// winding down and crashed in its own tracer. The check is the same one
// (what statics still hold is reachable, as at exit), and it stands in for
// the exit-time check.
class LeakCheckAfterTheTests : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};
::testing::Environment* const leak_check = ::testing::AddGlobalTestEnvironment(new LeakCheckAfterTheTests);
#endif

}  // namespace
