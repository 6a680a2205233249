// The analytics wrapper in the whole program on the headless platform: the
// root makes it, the intro asks for "Loading_loaded" every tick until it
// goes out, and the bridge binds late or never.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headband/Headband.h"
#include "config/BaseRoot.h"
#include "core/utils/TraceCapture.h"
#include "platform/headless/ScriptedRandom.h"
#include "statistics/StatisticsFixture.h"
#include "support/RootRun.h"

namespace {

using config::BaseRoot;

class RootAnalyticsTest : public support::RootRun {
protected:
    // The statistics bytes yield the scripted bridge, held until `release`.
    void provideHeldBridge() {
        loader.provide(statistics::StatisticsMovieBytes::data(), [this] { return bridge.make(); });
        loader.hold();
    }
    void release() { loader.release(); }
    // Boots and shows the intro.
    void toIntro() {
        boot();
        tick();
        ASSERT_EQ(root().get_currentFrame(), 1);
    }
    // The intro's start button.
    void tapStart() { tap(163 + 157, 906.05 + 48); }
    std::vector<std::string> events() const { return bridge.events(); }

    statistics_test::ScriptedBridge bridge;
    platform::headless::ScriptedRandom random{0.5};
    platform::RandomSource::Scope random_scope{&random};
};

TEST_F(RootAnalyticsTest, TheIntroSendsLoadingLoadedOnceOnTheFirstTickAfterBinding) {
    provideHeldBridge();
    toIntro();
    tick(10);
    EXPECT_TRUE(bridge.calls.empty());
    EXPECT_FALSE(root().statistics->isBound());
    release();
    tick();
    EXPECT_TRUE(root().statistics->isBound());
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"init(,1073741823,)", "applicationAdded", "Loading_loaded"}));
    tick(10);
    EXPECT_EQ(events(), std::vector<std::string>{"Loading_loaded"});
    // The record went out with the event.
    EXPECT_TRUE(store.read("tol_vane", "statistics").has_value());
    tapStart();
    EXPECT_EQ(events(), (std::vector<std::string>{"Loading_loaded", "Loading_PlayBtnClicked"}));
}

// Bound before the intro's first tick: the first tick sends it.
TEST_F(RootAnalyticsTest, ABridgeBoundAtOnceIsAskedOnTheIntrosFirstTick) {
    loader.provide(statistics::StatisticsMovieBytes::data(), [this] { return bridge.make(); });
    toIntro();
    EXPECT_EQ(events(), std::vector<std::string>{"Loading_loaded"});
    tick(3);
    EXPECT_EQ(events(), std::vector<std::string>{"Loading_loaded"});
}

TEST_F(RootAnalyticsTest, WithoutTheBridgeTheGameRunsOnAndNothingIsKept) {
    testing_support::TraceCapture trace;
    toIntro();
    tick(5);
    tapStart();
    tickUntilStopped();
    EXPECT_EQ(root().get_currentFrame(), BaseRoot::FRAME_LOBBY);
    EXPECT_FALSE(root().statistics->isBound());
    EXPECT_FALSE(store.read("tol_vane", "statistics").has_value());
    EXPECT_EQ(trace.count("statistics: the bridge module did not load"), 1u);
}

// The profile's level changes and the coins in event names come from the
// root's player profile.
TEST_F(RootAnalyticsTest, TheProfileReportsItsLevelAndTheCoinsAreThePlayers) {
    loader.provide(statistics::StatisticsMovieBytes::data(), [this] { return bridge.make(); });
    toIntro();
    auto& profile = *root().app_profile;
    profile.set_coins(3);
    profile.set_player_stars(6);  // above 5: a level up
    root().statistics->gameWon();
    profile.set_player_stars(-1);  // below 0: a level down
    EXPECT_EQ(events(), (std::vector<std::string>{"Loading_loaded", "Level_up_1", "Game_Win_Bakery_1",
                                                  "Game_Won_Coins_3", "Level_down_0"}));
}

}  // namespace
