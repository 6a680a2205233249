// One side's match state: clamps read the tuning values at each call, and
// each change event comes only when the stored value changed.

#include "app/profile/GameProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/profile/GameConfig.h"
#include "core/events/Event.h"
#include "core/events/Listener.h"

namespace {

using app::profile::GameConfig;
using app::profile::GameProfile;
using core::events::Event;
using core::events::Listener;
using core::types::make;
using core::types::Ref;

// Every test gets default tuning, a new profile and a log of its events, so a test can change the
// static tuning values without affecting the next one.
class GameProfileTest : public ::testing::Test {
protected:
    // The reset has to come before the profile is made, because the constructor takes its starting
    // level from MIN_LEVEL. The listeners are added afterwards, so the log holds only what happens
    // once the profile exists.
    void SetUp() override {
        GameConfig::reset();
        profile = make<GameProfile>();
        for (const char* t : {GameProfile::EVENT_CHANGE_POINTS, GameProfile::EVENT_CHANGE_LEVEL,
                              GameProfile::EVENT_GAME_TIME_ZERO})
            profile->get_eventDispatcher()->addEventListener(
                t, Listener::of(nullptr, t, [this](Event& e) { events.push_back(e.type); }));
    }
    void TearDown() override { GameConfig::reset(); }

    Ref<GameProfile> profile;
    std::vector<std::string> events;
};

TEST_F(GameProfileTest, SettersClampAndReportOnlyChanges) {
    struct Step {
        const char* what;  // "points" or "level"
        int value;
        int stored;
        // A running total for the case, so a step that stores the same value again repeats the
        // number of the step before.
        int events;  // change events after the step, in all
    };
    struct Case {
        const char* name;
        int minLevel, maxLevel;
        std::vector<Step> steps;
    };
    // Each case starts at 0 points or at the minimum level. Setting level 2 with a minimum of 3
    // stores 3, which is already there, so no event comes; 11 then stores 10 and brings the first
    // event, and 10 again brings none.
    const std::vector<Case> cases = {
        {"points clamp at the target", 3, 10, {{"points", 30000, 25000, 1}, {"points", 30000, 25000, 1}}},
        {"points never below 0", 3, 10, {{"points", -5, 0, 0}, {"points", 60, 60, 1}, {"points", -5, 0, 2}}},
        {"levels within 3 and 10", 3, 10, {{"level", 2, 3, 0}, {"level", 11, 10, 1}, {"level", 10, 10, 1}}},
        {"a maximum below the minimum holds the minimum", 5, 4, {{"level", 9, 5, 0}, {"level", 1, 5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limits must be in place before the profile is made. In the last case the level then
        // starts at 5, and both 9 and 1 clamp back to 5 without an event.
        GameConfig::MIN_LEVEL = c.minLevel;
        GameConfig::MAX_LEVEL = c.maxLevel;
        profile = make<GameProfile>();
        events.clear();
        // The first step picks the event to listen for, so all steps of a case must use the same
        // setter. Comparing with a std::string compares the text and not the pointers.
        const std::string type = c.steps[0].what == std::string("points") ? "change_points" : "change_level";
        profile->get_eventDispatcher()->addEventListener(
            type, Listener::of(nullptr, "log", [this](Event& e) { events.push_back(e.type); }));
        for (const Step& s : c.steps) {
            const bool points = s.what == std::string("points");
            // The setter returns the stored value after clamping, not the value passed in; the
            // getter must then agree with it.
            EXPECT_EQ(points ? profile->set_points(s.value) : profile->set_level(s.value), s.stored);
            EXPECT_EQ(points ? profile->get_points() : profile->get_level(), s.stored);
            EXPECT_EQ(int(events.size()), s.events) << s.what << " " << s.value;
        }
    }
}

TEST_F(GameProfileTest, TheLevelStartsAtTheMinimumWhenTheProfileIsMade) {
    GameConfig::MIN_LEVEL = 4;
    // The profile from SetUp was made before this change, so a second one is needed to see the new
    // starting level.
    EXPECT_EQ(make<GameProfile>()->get_level(), 4);
    // The clamp reads the tuning at each call.
    GameConfig::MIN_LEVEL = 6;
    // The older profile follows the new minimum too: 5 is below 6, so 6 is stored.
    EXPECT_EQ(profile->set_level(5), 6);
}

TEST_F(GameProfileTest, TheClockCountsDownInTicksAndReportsZeroOnce) {
    // 1/60 subtracted in doubles reaches 0 on the 7201st tick, not the 7200th.
    int n = 0;
    // The limit of 8000 ends the loop if the clock never reaches 0, so the test fails on the count
    // instead of hanging.
    while (profile->get_game_time() > 0 && n < 8000) {
        profile->update(1.0 / 60);
        ++n;
    }
    EXPECT_EQ(n, 7201);
    EXPECT_EQ(events, std::vector<std::string>{"game_time_zero"});
    // The clock is already at 0, so neither another tick nor setting 0 again may add a second
    // event.
    profile->update(1.0 / 60);
    profile->set_game_time(0);
    EXPECT_EQ(events.size(), 1u);

    auto fresh = make<GameProfile>();
    int zeros = 0;
    fresh->get_eventDispatcher()->addEventListener("game_time_zero",
                                                   Listener::of(nullptr, "z", [&zeros](Event&) { ++zeros; }));
    // Less time is left than one tick takes: 0.01 minus about 0.0167 would be negative, so the
    // clock must stop at exactly 0 and still report it once.
    fresh->set_game_time(0.01);
    fresh->update(1.0 / 60);
    EXPECT_EQ(fresh->get_game_time(), 0);
    EXPECT_EQ(zeros, 1);
    // The clock has an upper limit as well: 500 is stored as 120.
    EXPECT_EQ(fresh->set_game_time(500), 120);
}

}  // namespace
