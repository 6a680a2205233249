/*
 * Checks that the clock starts near zero and counts in milliseconds, by two readings around a 20
 * ms sleep.
 */
#include "platform/sdl/SteadyClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(SteadyClock, CountsMillisecondsFromItsStart) {
    platform::sdl::SteadyClock clock;
    double a = clock.getTime();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double b = clock.getTime();
    EXPECT_GE(b - a, 19);
}

}  // namespace
