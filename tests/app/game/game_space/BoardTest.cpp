// The board: the first fill from a seed, piece movement, the freeze under
// counted effects, level drops and rises, the push, incoming pieces,
// removal, teardown, and the bounded grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/EffectDelete.h"
#include "app/game/game_space/EffectPointCollect.h"
#include "core/types/RandomGenerator.h"

namespace board_test {
namespace {

using app::game::game_space::EffectDelete;
using app::game::game_space::EffectPointCollect;
using core::types::RandomGenerator;
using Columns = std::vector<std::vector<int>>;

// Builds one board at a time from a seed or a drawn grid, releases it, advances it tick by tick
// and compares positions, piece states and recorded events with exact values. The layout and the
// distance moved per tick fix those values: a column is 69 wide, a row is 74 high, row y rests at
// -74 * y, and a stack piece rises 7.5 per tick. Setup has an order: pieces and effects have to be
// in place before the ticks being measured, and tests that load a stack let it come to rest first.
// Tests with several cases take the finished game off the root before building the next.
class BoardTest : public BoardFixture {
protected:
    // A counted effect in the board's lower layer.
    Ref<EffectDelete> addBurst() {
        auto e = Clip::create<EffectDelete>();
        board->get_layer_effects_down()->addChild(e);
        return e;
    }
    // Ticks until the piece rests; the running tick on which it did, or -1.
    int restTick(const Pieces& p, int limit = 200) {
        // The piece is checked after each tick, so one that is already resting still costs a tick.
        // The result is the running counter, not i, so a caller who wants a duration sets ticks to
        // 0 first.
        for (int i = 0; i < limit; ++i) {
            tick();
            if (p.get_state() == Pieces::STATE_WAIT) return ticks;
        }
        return -1;
    }
};

// --- the first fill -----------------------------------------------------

const Columns GOLDEN = {{0, 0, 4}, {3, 4, 5}, {1, 0, 1}, {1, 4, 1}, {3, 3, 4},
                        {5, 1, 5}, {2, 3, 4}, {1, 4, 5}, {2, 4, 1}};

TEST_F(BoardTest, GoldenFillFromSeedZeroAndOneOnBothBoards) {
    // Seeds 0 and 1 must give the same fill, so both are compared with the one golden table, whose
    // outer index is the column and inner index the row.
    for (uint32_t seed : {0u, 1u}) {
        for (bool bot : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (bot ? " bot's board" : " player's board"));
            if (bot) makeBoard<GameSpaceAI>(seed);
            else makeBoard<GameSpace>(seed);
            Columns got;
            for (int x = 0; x < 9; ++x) got.push_back(column(x));
            EXPECT_EQ(got, GOLDEN);
            checkCells();
            // One draw per new piece.
            RandomGenerator reference(seed);
            // Nine columns of three pieces make 27 draws. Equal seeds afterwards show that the
            // fill took neither more nor fewer.
            for (int i = 0; i < 27; ++i) reference.nextInt();
            EXPECT_EQ(board->get_random_generator()->seed, reference.seed);
            // Paused: nothing moves, the clock stands.
            tick(5);
            // 74 is one cell below row 0's resting place, where the piece waits to rise.
            EXPECT_EQ(board->getPiece(0, 0)->get_y(), 74);
            EXPECT_EQ(board->get_profile()->get_game_time(), 120);
            // Earlier events are dropped so that the list compared below can hold nothing but the
            // single animation_stop.
            events.clear();
            release();
            const int start = ticks;
            tick(29);
            // The longest way is that of row 2: from 74 to -148 is 222 units, and 222 / 7.5 =
            // 29.6, so the last piece arrives on tick 30.
            EXPECT_TRUE(board->isAnimation()) << "all rest on running tick 30, not before";
            tick(1);
            EXPECT_FALSE(board->isAnimation());
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 3; ++y) {
                    EXPECT_EQ(board->getPiece(x, y)->get_state(), Pieces::STATE_WAIT);
                    EXPECT_EQ(board->getPiece(x, y)->get_y(), -74.0 * y);
                }
            EXPECT_EQ(events, std::vector<std::string>{std::to_string(start + 30) + ":animation_stop"});
            EXPECT_EQ(board->get_state(), GameSpace::STATE_NONE);
            root->removeChild(game);
        }
    }
}

// --- movement -------------------------------------------------------------

TEST_F(BoardTest, MovementTakesItsTicks) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> rows;  // pieces resting first
        int x, y;                       // the piece to follow
        double fromY;                   // drawn there when it starts
        bool flight;
        int restsOn;                    // running tick
    };
    // A cell is 74 / 7.5 = 9.87 ticks, hence 10, and three rows are 222 / 7.5 = 29.6, hence 30.
    // The flight goes by its own timer instead, so its start height plays no part and stays 0 in
    // the table.
    const std::vector<Case> cases = {
        {"a new piece into row 0", 3, {}, 0, 0, 74, false, 10},
        {"one cell up", 3, {}, 4, 1, 0, false, 10},
        {"three rows from below", 3, {}, 2, 2, 74, false, 30},
        {"a flight into the incoming row", 3, {"000000000", "111111111", "222222222"}, 0, 3, 0, true, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadGrid(c.level, c.rows);
        release();
        tickUntilCalm();
        // Zeroed only once the loaded rows are calm, so that restTick returns the piece's own
        // travel time.
        ticks = 0;
        Ref<Pieces> p;
        if (c.flight) {
            receive(4);
            p = board->getPiece(c.x, c.y);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->get_move_type(), Pieces::MOVE_TYPE_SPLINE);
        } else {
            // The piece starts at its column's own x, 69 per column, which leaves only the
            // vertical way to travel.
            p = addPiece(c.x, c.y, 1, 69.0 * c.x, c.fromY);
        }
        EXPECT_EQ(restTick(*p), c.restsOn);
        if (c.flight) {
            // The landing sound comes on tick 64, one tick before the piece counts as resting.
            EXPECT_EQ(sounds.back(), "64:" + std::string(GameSpace::SOUND_PIECE_LANDS));
        }
        root->removeChild(game);
        sounds.clear();
    }
}

TEST_F(BoardTest, AColumnRisesOneCellApartHighestFirst) {
    loadGrid(3, {});
    addPiece(0, 0, 1, 0, 74);
    addPiece(0, 1, 2, 0, 74);
    addPiece(0, 2, 3, 0, 74);
    release();
    // The top piece leads; each one below starts once the one above is a
    // whole cell higher.
    struct Step {
        int tick;
        double y0, y1, y2;
    };
    // After 10 ticks the top piece is at 74 - 75 = -1, which is 75 above the next one, so that one
    // starts on tick 11, and the lowest on tick 21 by the same rule. On tick 30 a full step would
    // carry the lowest to -1, but the move stops at its cell, 0. The other two end at -74 and -148
    // in the same way.
    const std::vector<Step> steps = {
        {1, 74, 74, 66.5}, {10, 74, 74, -1}, {11, 74, 66.5, -8.5}, {20, 74, -1, -76}, {21, 66.5, -8.5, -83.5},
        {30, 0, -74, -148},
    };
    for (const Step& s : steps) {
        // Advances by the difference from the current tick, so the steps have to stay in ascending
        // order.
        tick(s.tick - ticks);
        SCOPED_TRACE("tick " + std::to_string(s.tick));
        EXPECT_EQ(board->getPiece(0, 0)->get_y(), s.y0);
        EXPECT_EQ(board->getPiece(0, 1)->get_y(), s.y1);
        EXPECT_EQ(board->getPiece(0, 2)->get_y(), s.y2);
    }
    EXPECT_FALSE(board->isAnimation());
}

TEST_F(BoardTest, AFlightTakesSixtyFourTicksFromTheOpponentIcon) {
    loadGrid(3, {"000000000", "111111111", "222222222"});
    release();
    tickUntilCalm();
    receive(5);
    Ref<Pieces> p = board->getPiece(0, 3);
    ASSERT_TRUE(p);
    // Out of the opponent icon, half a cell to the right.
    core::types::Point icon(board->get_opponent_icon()->get_x(), board->get_opponent_icon()->get_y());
    // The icon's position is taken through global coordinates into the layer's, because the
    // piece's x and y are compared in that space.
    board->localToGlobal(icon);
    board->get_layer()->globalToLocal(icon);
    EXPECT_DOUBLE_EQ(p->get_x(), icon.x + 34.5);
    EXPECT_DOUBLE_EQ(p->get_y(), icon.y);
    EXPECT_EQ(p->get_scaleX(), 0.7);
    EXPECT_FALSE(board->isAnimation()) << "an incoming piece stays out of the moving list";
    tick(62);
    EXPECT_GT(p->get_time_move(), 0);
    // The 63rd tick spends the last of the flight, but t is taken first.
    tick(1);
    EXPECT_EQ(p->get_time_move(), 0);
    EXPECT_EQ(p->get_move_type(), Pieces::MOVE_TYPE_SPLINE);
    tick(1);
    EXPECT_EQ(p->get_move_type(), Pieces::MOVE_TYPE_DEFAULT);
    EXPECT_EQ(p->get_scaleX(), 1);
    // Row 3 rests at -74 * 3 = -222. The end of a curve is computed, so the comparison leaves room
    // for rounding.
    EXPECT_NEAR(p->get_y(), -222, 1e-9);
}

// --- the freeze -----------------------------------------------------------

TEST_F(BoardTest, CountedEffectsFreezeStackPiecesButNotFlights) {
    struct Case {
        const char* name;
        bool rested;    // rested once before the move
        int y;          // row of the move's cell (level 3)
        bool frozen;
    };
    // With the stack at level 3, row 1 lies inside it and rows 4 and 5 above it. Above the stack,
    // having rested before decides whether the piece is held.
    const std::vector<Case> cases = {
        {"a new stack piece", false, 1, true},
        {"a piece that rested before, above the stack", true, 4, true},
        {"a new piece above the stack", false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadGrid(3, {});
        release();
        // The rested case starts in row 8 at its resting height, -74 * 8 = -592, so a single tick
        // is enough to make it wait. Moving it to row 4 afterwards gives it a way to go. The other
        // cases start at 100, below their cell, and have never rested.
        Ref<Pieces> p = addPiece(3, c.rested ? 8 : c.y, 2, 207, c.rested ? -592 : 100);
        if (c.rested) {
            tick();
            ASSERT_TRUE(p->get_was_waiting());
            p->setSpaceXY(3, c.y);
        }
        const double before = p->get_y();
        auto burst = addBurst();
        // Five ticks stay well inside the burst's eighteen, so the freeze cannot end during the
        // measurement.
        tick(5);
        EXPECT_EQ(p->get_y() == before, c.frozen);
        root->removeChild(game);
    }
    // A flight goes on.
    loadGrid(3, {"000000000", "111111111", "222222222"});
    release();
    tickUntilCalm();
    receive(1);
    Ref<Pieces> flying = board->getPiece(0, 3);
    addBurst();
    const double before = flying->get_y();
    tick(3);
    EXPECT_NE(flying->get_y(), before);
}

TEST_F(BoardTest, EffectDeleteHoldsEighteenRunningTicksAndHaltsWhenPaused) {
    loadGrid(3, {});
    release();
    auto burst = addBurst();
    EXPECT_TRUE(board->isEffects());
    // 10 ticks before the pause and 7 + 1 after it make the eighteen. The 20 paused ones must not
    // count, which the frame still standing at 10 confirms.
    tick(10);
    board->set_is_pause(true);
    tick(20);
    EXPECT_TRUE(board->isEffects()) << "a paused board holds its burst";
    EXPECT_EQ(burst->get_currentFrame(), 10);
    release();
    tick(7);
    EXPECT_TRUE(board->isEffects());
    tick(1);
    EXPECT_FALSE(board->isEffects());
    EXPECT_EQ(burst->get_game_space(), nullptr);
}

TEST_F(BoardTest, TwoEffectsMadeTogetherRemovedApartStartAndStopOnce) {
    loadGrid(3, {});
    release();
    auto a = addBurst();
    auto b = Clip::create<EffectPointCollect>();
    b->set_x(0);
    b->set_y(0);
    b->setTargetPoint({0, 150});
    board->get_layer_effects_down()->addChild(b);
    // The burst ends on tick 18; the collect, 150 units at 7.5 a tick, on 20.
    tick(19);
    // One effect has gone and one remains, so the board still counts as busy. The stop event must
    // wait for the last effect, and the second effect's arrival must not have fired another start.
    EXPECT_EQ(a->get_game_space(), nullptr);
    EXPECT_TRUE(board->isEffects());
    EXPECT_EQ(count(events, "effect_start"), 1);
    EXPECT_EQ(count(events, "effect_stop"), 0);
    tick(1);
    EXPECT_FALSE(board->isEffects());
    EXPECT_EQ(count(events, "effect_start"), 1);
    EXPECT_EQ(count(events, "effect_stop"), 1);
}

TEST_F(BoardTest, ACollectWhoseTargetLeftRemovesItselfOnTheNextTick) {
    loadGrid(3, {"...", "...", "1.."});
    release();
    tickUntilCalm();
    // The test's own reference keeps the piece alive after it is removed from the board.
    Ref<Pieces> target(board->getPiece(0, 0));
    auto e = Clip::create<EffectPointCollect>();
    // At 7.5 a tick, 5000 units take over 600 ticks, so arrival cannot be what ends the effect
    // within the four ticks run here.
    e->setTargetPoint({0, 5000});
    e->set_target_piece(target);
    board->get_layer_effects_down()->addChild(e);
    tick(3);
    EXPECT_TRUE(board->isEffects());
    target->remove();
    // Removing the target does not take the effect away at once; the effect notices on its own
    // next tick.
    EXPECT_TRUE(board->isEffects());
    tick(1);
    EXPECT_FALSE(board->isEffects());
}

}  // namespace
}  // namespace board_test
