#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::FramePacer;

// Runs display frames on a manual clock for `ms` milliseconds. Each frame
// costs `cost` ms from its start to the return of its present (with vsync
// honoured, the present is where the time goes). Returns the start times.
std::vector<double> simulate(FramePacer& pacer, double cost, double ms, double t = 0) {
    std::vector<double> starts;
    const double end = t + ms;
    while (t < end) {
        starts.push_back(t);
        t += cost;
        t = std::max(t, pacer.frameDone(t));
    }
    return starts;
}

int framesIn(const std::vector<double>& starts, double from, double to) {
    return int(std::count_if(starts.begin(), starts.end(), [&](double s) { return s >= from && s < to; }));
}

struct PaceCase {
    const char* name;
    bool vsync;      // what the stage told the pacer about the monitor
    double cost;     // ms from a frame's start until its present returns
    int per_second;  // frames started during the second second
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class FramePacerRate : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerRate, RunsAtSixtyWhateverTheRefresh) {
    const PaceCase& c = GetParam();
    FramePacer pacer(60);
    pacer.setVsync(c.vsync);
    auto starts = simulate(pacer, c.cost, 3000);
    EXPECT_EQ(framesIn(starts, 999.5, 1999.5), c.per_second) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, FramePacerRate,
    ::testing::Values(
        // Timed waits on a monitor we do not sync to (144 Hz, unknown rate).
        PaceCase{"timed, quick frames", false, 1, 60},
        PaceCase{"timed, 144 Hz present", false, 1000.0 / 144, 60},
        // A 60 Hz monitor with vsync: the present blocks a whole frame.
        PaceCase{"vsync at 60 Hz", true, 1000.0 / 60, 60},
        // Vsync asked for but the present returns at once (compositor,
        // offscreen driver) or at 144 Hz: the pacer notices and times frames.
        PaceCase{"vsync that does not block", true, 0.5, 60},
        PaceCase{"vsync at 144 Hz", true, 1000.0 / 144, 60},
        // A machine too slow for 60: frames follow each other, never faster.
        PaceCase{"slow frames", false, 25, 40}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(FramePacer, TrustsVsyncWhilePresentBlocks) {
    FramePacer pacer(60);
    pacer.setVsync(true);
    simulate(pacer, 1000.0 / 60, 1000);
    EXPECT_TRUE(pacer.vsync());
    // A short run of fast frames is not enough to give up on it...
    double t = 2000;
    EXPECT_EQ(pacer.frameDone(t), t);
    for (int i = 0; i < FramePacer::FAST_FRAMES_TO_DISTRUST - 1; ++i) {
        t += 2;
        EXPECT_EQ(pacer.frameDone(t), t);
    }
    EXPECT_TRUE(pacer.vsync());
    // ...one more is.
    t += 2;
    EXPECT_GT(pacer.frameDone(t), t);
    EXPECT_FALSE(pacer.vsync());
}

// A still picture is not presented, so the display does not pace those
// frames: they are timed, and the rate stays 60 whether the picture is
// still, changing, or both in turn; idle frames never make the pacer give
// up on vsync.
TEST(FramePacer, FramesLeftUnpresentedKeepTheRate) {
    for (bool vsync : {true, false}) {
        FramePacer pacer(60);
        pacer.setVsync(vsync);
        std::vector<double> starts;
        double t = 0;
        for (int i = 0; t < 3000; ++i) {
            starts.push_back(t);
            // Still for a second, then changing every frame, and so on;
            // an idle frame costs a fraction of a millisecond.
            const bool presented = (int(t) / 1000) % 2 == 1;
            t += presented ? (vsync ? 1000.0 / 60 : 2) : 0.3;
            t = std::max(t, pacer.frameDone(t, presented));
        }
        EXPECT_NEAR(framesIn(starts, 0, 1000), 60, 1) << vsync;
        EXPECT_NEAR(framesIn(starts, 1000, 2000), 60, 1) << vsync;
        EXPECT_NEAR(framesIn(starts, 2000, 3000), 60, 1) << vsync;
        EXPECT_EQ(pacer.vsync(), vsync);
    }
}

TEST(FramePacer, AfterAStallStartsAgainWithoutABurst) {
    FramePacer pacer(60);
    auto starts = simulate(pacer, 1, 500);
    // A 300 ms stall inside one frame.
    const double t = starts.back() + 300;
    const double next = pacer.frameDone(t);
    EXPECT_EQ(next, t);  // late: the next frame may start at once
    // and the ones after it are a full interval apart again.
    EXPECT_NEAR(pacer.frameDone(next + 1) - next, 1000.0 / 60, 1e-9);
}

TEST(FramePacer, FramesOfUnevenCostStayOnTheGrid) {
    FramePacer pacer(60);
    double t = 0;
    std::vector<double> starts;
    const double costs[] = {1, 9, 3, 15, 0.2, 12};
    for (int i = 0; i < 600; ++i) {
        starts.push_back(t);
        t += costs[i % 6];
        t = std::max(t, pacer.frameDone(t));
    }
    // The grid starts where the first frame was presented.
    EXPECT_NEAR(starts[599] - starts[1], 598 * 1000.0 / 60, 1e-6);
}

}  // namespace
