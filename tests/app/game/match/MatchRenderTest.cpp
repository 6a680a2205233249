// The match screen of each room on both display back ends, a second after
// its boards were released: the room's backdrop, the player's board with
// its risen stack (the bot's board hidden under it). Each picture is kept
// as match_room<r>_<native|gpu>.png in the build folder; the two must agree
// away from the edges, and the backdrop must differ from room to room.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/GameSpaceAI.h"
#include "app/profile/GameConfig.h"
#include "config/AppClasses.h"
#include "core/display/CrossBackendSupport.h"
#include "core/events/Event.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/ScriptedRandom.h"

namespace {

using app::Game;
using app::profile::GameConfig;
using core::display::Clip;
using core::events::Event;
using core::types::make;
using cross_backend::GpuRun;
using cross_backend::NativeRun;
using support::Shot;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 1136;

void buildMatch(const core::types::Ref<Clip>& root) {
    auto game = Clip::create<Game>();
    root->addChild(game);
    game->get_game_space()->set_is_pause(false);
    game->get_game_space_ai()->set_is_pause(false);
    for (int i = 0; i < 60; ++i) {
        Event::event_dispatcher()->invoke(make<Event>(Event::ANIMATION));
        Event::event_dispatcher()->invoke(make<Event>(Event::UPDATE));
    }
}

class MatchRender : public ::testing::Test {
protected:
    void SetUp() override {
        config::AppClasses::registerAll();
        if (!window.ready()) GTEST_SKIP() << "no OpenGL renderer for the GPU back end: " << window.error();
    }
    void TearDown() override {
        Event::event_dispatcher()->clear();
        GameConfig::reset();
        GameConfig::LOBBY_INDEX = 0;
    }

    platform::sdl::SdlBitmapDecoder decoder_;
    platform::headless::ManualClock clock_;
    platform::headless::ScriptedRandom random_;
    platform::BitmapDecoder::Scope decoder_scope_{&decoder_};
    platform::Clock::Scope clock_scope_{&clock_};
    platform::RandomSource::Scope random_scope_{&random_};
    support::GpuStage window{WIDTH, HEIGHT};
};

TEST_F(MatchRender, TheMatchScreenOfEachRoomOnBothBackEnds) {
    uint32_t corner[3] = {};
    for (int room = 0; room < 3; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        GameConfig::LOBBY_INDEX = room;
        const auto both = cross_backend::shootOnBoth(window, WIDTH, HEIGHT, "match_room" + std::to_string(room), buildMatch);
        ASSERT_TRUE(both.ok);
        const Shot& native = both.native;
        const cross_backend::Difference& d = both.d;
        EXPECT_LE(d.interior, WIDTH * HEIGHT / 100);
        // Below the board, where only the backdrop shows.
        corner[room] = native.at(20, 1120);
    }
    EXPECT_NE(corner[0], corner[1]);
    EXPECT_NE(corner[1], corner[2]);
}

}  // namespace
