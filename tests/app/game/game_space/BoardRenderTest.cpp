// A filled board of each room drawn on both display back ends, as the
// player sees it once the first fill has risen: the board's frame, the
// stack-area fill, 27 pieces of the room's art, a column clearer, a row
// clearer, a clearer of both and a super piece with their marks, and a
// piece flying in from the opponent's icon. Each picture is kept as
// board_room<r>_<native|gpu>.png in the build folder; the two must agree
// away from the edges, and known places must show a piece or the frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "config/AppClasses.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"
#include "core/display/CrossBackendSupport.h"
#include "core/events/Event.h"
#include "core/events/EventData.h"
#include "platform/headless/ManualClock.h"

namespace {

using app::Game;
using app::game::game_space::GameSpace;
using app::game::game_space::Pieces;
using app::profile::GameConfig;
using core::display::Clip;
using core::events::Event;
using core::types::make;
using core::types::Ref;
using cross_backend::GpuRun;
using cross_backend::NativeRun;
using support::Shot;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 860;
// The board's top left on the page: its frame starts 31.3 above its origin.
constexpr double TOP = 40;

void tick(int n) {
    for (int i = 0; i < n; ++i) {
        Event::event_dispatcher()->invoke(make<Event>(Event::ANIMATION));
        Event::event_dispatcher()->invoke(make<Event>(Event::UPDATE));
    }
}

// A board under the scene's root: filled, risen, four specials made, a
// piece half way in from the opponent's icon.
void buildBoard(const Ref<Clip>& root) {
    auto game = Clip::create<Game>(0);
    auto board = Clip::create<GameSpace>();
    board->initProfile(*game);
    board->set_y(TOP);
    game->addChild(board);
    root->addChild(game);
    board->set_is_pause(false);
    tick(40);
    board->getPiece(1, 0)->setLevel(Pieces::LEVEL_V, true);
    board->getPiece(3, 1)->setLevel(Pieces::LEVEL_H, true);
    board->getPiece(5, 2)->setLevel(Pieces::LEVEL_VH, true);
    board->getPiece(7, 1)->setLevel(Pieces::LEVEL_S, true);
    board->get_profile()->get_eventDispatcher()->invoke(
        make<core::events::EventData>(app::profile::GameProfile::EVENT_ADD_FLYING_PIECE, 2));
    tick(40);
}

// A board a few ticks after a line of four was cleared: removal bursts, the
// pieces drawn into the new row clearer, the score popup, the sent picture.
void buildClear(const Ref<Clip>& root) {
    auto game = Clip::create<Game>(0);
    auto board = Clip::create<GameSpace>();
    board->initProfile(*game);
    board->set_y(TOP);
    game->addChild(board);
    root->addChild(game);
    board->set_is_pause(false);
    tick(40);
    for (int x = 2; x < 6; ++x) board->getPiece(x, 1)->setType(3);
    board->update_all();
    tick(6);
}

class BoardRender : public ::testing::Test {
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
    platform::BitmapDecoder::Scope decoder_scope_{&decoder_};
    platform::Clock::Scope clock_scope_{&clock_};
    support::GpuStage window{WIDTH, HEIGHT};
};

// Not white, not the page's background: something is drawn there.
bool drawn(uint32_t c) { return (c & 0xFFFFFF) != 0xFFFFFF; }

TEST_F(BoardRender, AFilledBoardOfEachRoomOnBothBackEnds) {
    for (int room = 0; room < 3; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        GameConfig::LOBBY_INDEX = room;
        const auto both = cross_backend::shootOnBoth(window, WIDTH, HEIGHT, "board_room" + std::to_string(room), buildBoard);
        ASSERT_TRUE(both.ok);
        const Shot& native = both.native;
        const Shot& gpu = both.gpu;
        const cross_backend::Difference& d = both.d;
        EXPECT_LE(d.interior, WIDTH * HEIGHT / 100);
        // The piece of column 4, row 1 (its centre at the layer's origin plus
        // (276, -74)) and the frame's top edge, on both.
        const int px = int(42.95 + 276), py = int(TOP + 704.2 - 74);
        for (const Shot* s : {&native, &gpu}) {
            EXPECT_TRUE(drawn(s->at(px, py)));
            EXPECT_TRUE(drawn(s->at(320, int(TOP))));
        }
    }
}

TEST_F(BoardRender, ALineClearingOnBothBackEnds) {
    const auto both = cross_backend::shootOnBoth(window, WIDTH, HEIGHT, "board_clear", buildClear);
    ASSERT_TRUE(both.ok);
    const cross_backend::Difference& d = both.d;
    EXPECT_LE(d.interior, WIDTH * HEIGHT / 100);
}

}  // namespace
