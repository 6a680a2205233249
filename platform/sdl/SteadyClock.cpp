/*
 * Reports the time since construction in fractional milliseconds, unaffected by changes to the
 * system's wall clock.
 */
#include "platform/sdl/SteadyClock.h"

namespace platform::sdl {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

double SteadyClock::getTime() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace platform::sdl
