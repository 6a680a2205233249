#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "StartupFixture.h"
#include "core/ImageData.h"

namespace {

using core::Stage;

class FrameLoopTest : public test_core::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        boot();
        ASSERT_TRUE(Stage::root);
    }
    // Display frames at the given gaps after `start`; the ticks of each.
    std::vector<int> frames(double start, const std::vector<double>& gaps) {
        std::vector<int> run;
        double t = start;
        run.push_back(frameAt(t));
        for (double g : gaps) run.push_back(frameAt(t += g));
        return run;
    }
};

TEST_F(FrameLoopTest, FirstDisplayFrameRunsExactlyOneTick) {
    EXPECT_EQ(frameAt(123456), 1);
    EXPECT_EQ(Stage::frame_must_be, 0);
    EXPECT_EQ(Stage::frame_real, 1);
}

TEST_F(FrameLoopTest, TwoFramesInOneMillisecondStillRunOneTickEach) {
    EXPECT_EQ(frames(1000, {0}), (std::vector<int>{1, 1}));
    EXPECT_EQ(Stage::frame_must_be, 0);
}

struct RateCase {
    const char* name;
    std::vector<double> gaps;  // repeated display-frame gaps in ms
    int frames;                // display frames after the first
    int ticks;                 // ticks those frames run
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class FrameLoopRate : public test_core::StartupFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameLoopRate, RunsTheTicksTheTimeAsksFor) {
    const RateCase& c = GetParam();
    boot();
    double t = 0;
    frameAt(t);
    int ran = 0;
    for (int i = 0; i < c.frames; ++i) ran += frameAt(t += c.gaps[i % c.gaps.size()]);
    EXPECT_EQ(ran, c.ticks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FrameLoopRate,
    ::testing::Values(
        // 60 frames per second: one tick each.
        RateCase{"60 fps", {1000.0 / 60}, 600, 600},
        // 30 frames per second, frames 33 or 34 ms apart: two ticks each on
        // average (601.98 due after 301 frames, one more ran first).
        RateCase{"30 fps", {33, 34, 33}, 301, 601},
        // 120 frames per second: one tick each, so 120 ticks per second.
        RateCase{"120 fps", {8, 8, 9}, 1200, 1200}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(FrameLoopTest, AOneSecondGapAddsThreeTicksNotSixty) {
    frames(0, std::vector<double>(60, 1000.0 / 60));
    const double due = Stage::frame_must_be;
    const int ran = frameAt(1000 + 1000);
    EXPECT_NEAR(Stage::frame_must_be - due, 3, 1e-9);
    // The first frame's tick is a lead of one, so two of the three run.
    EXPECT_EQ(ran, 2);
    EXPECT_NEAR(Stage::fps, 1, 1e-9);
}

TEST_F(FrameLoopTest, ALeadFromAFastDisplayIsUsedUpBeforeCatchingUp) {
    // One second at 120 frames per second runs 120 ticks for 60 due.
    double t = 0;
    frameAt(t);
    for (int i = 0; i < 120; ++i) frameAt(t += 1000.0 / 120);
    ASSERT_EQ(Stage::frame_real, 121);
    // A slow frame then runs one tick, not three: the lead comes first.
    EXPECT_EQ(frameAt(t += 50), 1);
}

TEST_F(FrameLoopTest, TenSecondsWithoutFocusRunNoTicksAndAreNotCaughtUp) {
    double t = 0;
    frameAt(t);
    for (int i = 0; i < 60; ++i) frameAt(t += 1000.0 / 60);
    const double due = Stage::frame_must_be;
    const int before = ticks;
    stage.setFocus(false);
    EXPECT_TRUE(Stage::pause);
    for (int i = 0; i < 600; ++i) frameAt(t += 1000.0 / 60);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(Stage::frame_must_be, due);
    EXPECT_EQ(Stage::update_time, t);  // paused frames still move the clock on
    stage.setFocus(true);
    EXPECT_FALSE(Stage::pause);
    // The first frame after it adds only the time since the last paused frame.
    EXPECT_EQ(frameAt(t += 1000.0 / 60), 1);
    EXPECT_NEAR(Stage::frame_must_be - due, 1, 1e-9);
}

TEST_F(FrameLoopTest, FocusDoesNotPauseWhenTheOptionIsOff) {
    config::Options::FOCUS_PAUSE = false;
    stage.setFocus(false);
    EXPECT_FALSE(Stage::pause);
    EXPECT_EQ(frameAt(0), 1);
    config::Options::FOCUS_PAUSE = true;
}

TEST_F(FrameLoopTest, EachTickDispatchesAnimationThenUpdate) {
    std::vector<std::string> log;
    auto& ticks_dispatcher = core::events::Event::event_dispatcher();
    for (const char* type : {core::events::Event::UPDATE, core::events::Event::ANIMATION})
        ticks_dispatcher->addEventListener(
            type, core::events::Listener::of(nullptr, std::string("log ") + type,
                                             [&log](core::events::Event& e) { log.push_back(e.type); }));
    frameAt(0);
    frameAt(1000.0 / 60 * 3);  // two ticks due beyond the lead: two ticks
    EXPECT_EQ(log, (std::vector<std::string>{"animation", "update", "animation", "update", "animation", "update"}));
}

TEST_F(FrameLoopTest, TheFirstTickShowsTheIntroFrameAndStops) {
    std::vector<std::string> log;
    Stage::root->get_eventDispatcher()->addEventListener(
        config::BaseRoot::EVENT_STOP,
        core::events::Listener::of(nullptr, "stop", [&log](core::events::Event& e) { log.push_back(e.type); }));
    EXPECT_EQ(Stage::root->get_currentFrame(), 0);
    EXPECT_TRUE(Stage::root->isPlay());
    frameAt(0);
    EXPECT_EQ(Stage::root->get_currentFrame(), 1);
    EXPECT_FALSE(Stage::root->isPlay());
    EXPECT_EQ(log, (std::vector<std::string>{"event_stop"}));
    frameAt(100);
    EXPECT_EQ(Stage::root->get_currentFrame(), 1);
}

TEST_F(FrameLoopTest, UnloadTakesTheWindowListenersAway) {
    EXPECT_EQ(stage.listenerCount(), kWindowListeners);
    EXPECT_EQ(stage.listenerCount(core::ImageData::EVENT_DISPOSE_ATLAS), 1);
    stage.close();
    EXPECT_EQ(stage.listenerCount(), 0);
}

}  // namespace
