// The bot: its candidate search on fixed boards, the kinds, the weighted
// choice, the push when nothing is found, and the extra board tick of a move.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/GameAI.h"

namespace board_test {
namespace {

using app::game::game_space::AiCanStep;
using app::game::game_space::GameAI;
using core::types::Array;
using Rows = std::vector<std::string>;

// The board's own bot is switched off here, so a test drives only the GameAI it makes itself. The
// last test switches it on again before it builds its board.
class BoardBotTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        GameConfig::AI_1_ENABLED = false;
    }
    void calmBoard(int level, const Rows& rows) {
        loadGrid(level, rows);
        release();
        tick();
        tickUntilCalm();
    }
    // With the default `maxCantFind` of 0 the first search without a result may already push; with
    // 2 it takes the second one.
    Ref<GameAI> bot(int maxCantFind = 0) {
        return make<GameAI>(board.get(), GameConfig::AI_2_CHANCE_CHOICE, 0.001, 0.001, maxCantFind, 0, 0);
    }
};

AiCanStep step(int x1, int y1, int x2, int y2, int type) {
    AiCanStep s;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.type = type;
    return s;
}

// Lists are compared as text, so order, coordinates and kind all count, and a failure prints both
// lists readably.
std::string text(const std::vector<AiCanStep>& steps) {
    std::string s;
    for (const auto& c : steps)
        s += "(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + ")-(" + std::to_string(c.x2) + "," +
             std::to_string(c.y2) + ") k" + std::to_string(c.type) + " ";
    return s;
}

// Row 0 full, two pieces of the incoming row 1: swapping (2, 0) and (2, 1)
// makes 1 1 1 in row 0 and 0 0 0 in row 1, so it is listed from both sides.
const Rows BOTH_SIDES = {
    "001......",
    "110234567",
};

TEST_F(BoardBotTest, FindStepsListsEachQualifyingSideInScanOrder) {
    calmBoard(1, BOTH_SIDES);
    // The last 19 characters are the two lowest rows: 9 + 1 line break + 9. The check also shows
    // that settling left the loaded pieces where they were.
    ASSERT_EQ(grid().substr(grid().size() - 19), "001......\n110234567");
    const auto steps = GameAI::findSteps(*board);
    // A step is listed for the piece that moves from the first cell to the second. The 0 going up
    // from (2, 0) completes 0 0 0 in row 1; the 1 coming down from (2, 1) completes 1 1 1 in row
    // 0.
    EXPECT_EQ(text(steps), text({step(2, 0, 2, 1, 0), step(2, 1, 2, 0, 0)}));
    // The grid is as it was.
    EXPECT_EQ(grid().substr(grid().size() - 19), "001......\n110234567");
    checkCells();
}

TEST_F(BoardBotTest, ASpecialPieceInTheLineOfThreeMakesKindThree) {
    calmBoard(1, BOTH_SIDES);
    // The special piece lies in row 0, so only the step that completes the line there, (2, 1) to
    // (2, 0), rises to kind 3; the other stays 0.
    board->getPiece(0, 0)->setLevel(Pieces::LEVEL_V, true);
    const auto steps = GameAI::findSteps(*board);
    EXPECT_EQ(text(steps), text({step(2, 0, 2, 1, 0), step(2, 1, 2, 0, 3)}));
}

TEST_F(BoardBotTest, KindTable) {
    struct Case {
        // `l1` and `l2` are the levels of the two swapped pieces, `h` and `v` the lengths of the
        // horizontal and vertical lines, `sh` and `sv` whether that line holds a special piece.
        int l1, l2, h, v;
        bool sh, sv;
        int kind;
    };
    // The levels go first: a 4 gives kind 4 and the pair 1 and 3 gives kind 3, even without a
    // line. Then length decides: 5 or more gives 2, a 4 or two crossing threes give 1, a lone
    // three gives 0, or 3 with a special piece in it. The special flags count for nothing when no
    // line reaches three, as in the row that gives -1.
    const Case cases[] = {
        {4, 2, 1, 1, false, false, 4}, {4, 0, 1, 1, false, false, 4}, {1, 3, 1, 1, false, false, 3},
        {0, 0, 5, 3, false, false, 2}, {0, 0, 3, 5, false, false, 2}, {0, 0, 6, 1, false, false, 2},
        {0, 0, 4, 3, false, false, 1}, {0, 0, 3, 4, false, false, 1}, {0, 0, 3, 3, false, false, 1},
        {0, 0, 1, 4, false, false, 1}, {0, 0, 3, 1, false, false, 0}, {0, 0, 1, 3, false, true, 3},
        {0, 0, 3, 2, true, false, 3},  {0, 0, 2, 2, true, true, -1},  {-1, 2, 3, 1, false, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AiCanStep::kindOf(c.l1, c.l2, c.h, c.v, c.sh, c.sv), c.kind)
            << c.l1 << " " << c.l2 << " " << c.h << " " << c.v;
}

TEST_F(BoardBotTest, TheChoiceWalksIntegerWeightsWithAFloatingShare) {
    calmBoard(1, BOTH_SIDES);
    auto ai = bot();
    const std::vector<AiCanStep> three_then_four = {step(0, 0, 1, 0, 0), step(0, 0, 0, 1, 1)};
    // Kinds 0 and 1 weigh 1 and 10, 11 in total. The share times the total gives r, and the first
    // step whose running sum reaches r is taken: a share of 1/11 gives r = 1 and still picks the
    // first, anything just above it the second.
    EXPECT_EQ(ai->choose(three_then_four, 0.0), 0);
    EXPECT_EQ(ai->choose(three_then_four, 1.0 / 11), 0);
    EXPECT_EQ(ai->choose(three_then_four, 1.0 / 11 + 1e-9), 1);
    EXPECT_EQ(ai->choose(three_then_four, 0.999999), 1);
    // A kind of -1 weighs nothing; a total of 0 picks none.
    EXPECT_EQ(ai->choose({step(0, 0, 1, 0, -1), step(0, 0, 1, 0, 0)}, 0.0), 0) << "share 0 reaches r = 0";
    EXPECT_EQ(ai->choose({step(0, 0, 1, 0, -1), step(0, 0, 1, 0, 0)}, 0.5), 1);
    EXPECT_EQ(ai->choose({step(0, 0, 1, 0, -1)}, 0.0), -1);
    auto zero = make<GameAI>(board.get(), Array::of({0, 0, 0, 0, 0}), 1, 1, 0, 0, 0);
    EXPECT_EQ(zero->choose(three_then_four, 0.0), -1);
    // Weights given as text count as their whole numbers.
    auto texts = make<GameAI>(board.get(), Array::of({"1", "10.9", "15", "20", "30"}), 1, 1, 0, 0, 0);
    EXPECT_EQ(texts->weightOf(1), 10);
}

// (x + y) mod 4 leaves no swap that makes a line.
Rows noCandidates(int rows) {
    Rows r;
    // Rows are listed top first, as loadGrid takes them. Equal colours touch only diagonally, so a
    // swapped piece meets at most one equal neighbour in a line, giving two and never three.
    for (int y = rows - 1; y >= 0; --y) {
        std::string s;
        for (int x = 0; x < 9; ++x) s += char('0' + (x + y) % 4);
        r.push_back(s);
    }
    return r;
}

TEST_F(BoardBotTest, WithoutACandidateThePushComesBelowLevelEightOnly) {
    struct Case {
        int level;
        int maxCantFind;
        int searches;
        bool pushes;
    };
    const Case cases[] = {{7, 0, 1, true}, {8, 0, 1, false}, {7, 2, 1, false}, {7, 2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " max " + std::to_string(c.maxCantFind));
        calmBoard(c.level, noCandidates(c.level));
        ASSERT_TRUE(GameAI::findSteps(*board).empty());
        auto ai = bot(c.maxCantFind);
        for (int i = 0; i < c.searches; ++i) {
            // The stop event is handed to the bot before each search, since a search without a
            // result leaves `is_try_step` false.
            ai->event_animation_stop(*make<Event>(GameSpace::EVENT_ANIMATION_STOP));
            ai->do_step();
            EXPECT_FALSE(ai->get_is_try_step());
        }
        tickUntilCalm();
        EXPECT_EQ(board->get_profile()->get_level(), c.level + (c.pushes ? 1 : 0));
        // The bot works on a plain pointer to the board, so it is detached before the board is
        // torn down. The SetUp that follows gives the next case a fresh board and leaves one for
        // the framework's own TearDown.
        ai->detach();
        TearDown();
        SetUp();
    }
}

TEST_F(BoardBotTest, TheMoveTickRunsTwoBoardTicks) {
    GameConfig::AI_1_ENABLED = true;
    // Equal bounds make the delay exactly 0.5 s. They are set before makeBoard, which builds the
    // board together with its bot.
    GameConfig::AI_1_STEP_DELAY_MIN = 0.5;
    GameConfig::AI_1_STEP_DELAY_MAX = 0.5;
    makeBoard(0);
    release();
    int updates = 0;
    board->get_eventDispatcher()->addEventListener(GameSpace::EVENT_GAME_UPDATE,
                                                   Listener::of(nullptr, "count", [&](Event&) { ++updates; }));
    GameAI* ai = board->get_game_ai();
    ASSERT_TRUE(ai);
    int n = 0, calmTicks = 0;
    // The limit of 1000 ticks ends the loop when no move ever comes; the assertion after it then
    // fails.
    while (ai->get_count_steps() == 0 && n < 1000) {
        // Sampled before the tick, because the tick itself can change all three conditions.
        const bool calm = !board->isAnimation() && !board->isEffects() && ai->get_is_try_step();
        updates = 0;
        tick();
        ++n;
        if (ai->get_count_steps() == 0) {
            EXPECT_EQ(updates, 1) << "tick " << n;
            // The tick that makes the move is not counted: 0.5 s is 30 ticks of 1/60 s, the 30th
            // moves, so 29 are counted, or 30 when rounding adds one.
            calmTicks += calm;
        } else {
            EXPECT_EQ(updates, 2) << "the move's tick";
        }
    }
    ASSERT_EQ(ai->get_count_steps(), 1);
    // The delay of 0.5 s runs down on calm ticks only, 1/60 s each (the
    // subtraction's rounding may take one more tick).
    EXPECT_GE(calmTicks, 29);
    EXPECT_LE(calmTicks, 30);
    EXPECT_LT(calmTicks, n - 5) << "the rise of the first fill is not counted";
}

}  // namespace
}  // namespace board_test
