/*
 * Checks that the time read follows the installed platform clock, and that seconds are written as
 * minutes and seconds. The clock is shared, so each test that installs one puts the old one back
 * at its end.
 */
#include "core/utils/TimeUtils.h"

#include <gtest/gtest.h>

#include "platform/headless/ManualClock.h"

namespace {

using core::utils::TimeUtils;

TEST(TimeUtils, GetTimeReadsThePlatformClock) {
    platform::headless::ManualClock clock;
    auto* old = platform::Clock::install(&clock);
    EXPECT_EQ(TimeUtils::getTime(), 0);
    clock.advance(16.5);
    clock.advance(1000);
    EXPECT_EQ(TimeUtils::getTime(), 1016.5);
    clock.set(5);
    EXPECT_EQ(TimeUtils::getTime(), 5);
    platform::Clock::install(old);
}

TEST(TimeUtils, WithoutAClockTimeIsZero) {
    auto* old = platform::Clock::install(nullptr);
    EXPECT_EQ(TimeUtils::getTime(), 0);
    platform::Clock::install(old);
}

TEST(TimeUtils, MinutesAndSeconds) {
    struct Case {
        int s;
        const char* text;
    } cases[] = {{0, "00:00"}, {5, "00:05"}, {59, "00:59"}, {60, "01:00"},     {65, "01:05"},
                 {120, "02:00"}, {599, "09:59"}, {3599, "59:59"}, {6000, "100:00"}};
    // Minutes are not carried into hours: 6000 is 100 * 60, so the text widens to 100:00.
    for (const auto& c : cases) EXPECT_EQ(TimeUtils::getTextTimeMinSec(c.s), c.text) << c.s;
}

}  // namespace
