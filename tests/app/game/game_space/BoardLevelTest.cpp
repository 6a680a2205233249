// The stack level: holes closed and rows dropped at the refill, the level
// raised by a full incoming row or a push, incoming pieces, the edges of the
// grid, removal, the end and the teardown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/EffectDelete.h"
#include "core/types/RandomGenerator.h"

namespace board_test {
namespace {

using app::game::game_space::EffectDelete;
using Rows = std::vector<std::string>;

// Each test types a grid as text, lets it come to rest, then calls the board directly and compares
// the cells, the level and the traced events. loadGrid leaves the pieces moving on a paused board,
// so settle() has to run before a test that needs a resting stack. After that, bottom() reads the
// lowest rows back as text. Random use is checked by copying the board's generator before the
// action and counting the steps from the copy to the live one.
class BoardLevelTest : public BoardFixture {
protected:
    // A burst in the lower effects layer counts as a running effect of the board, which is how a
    // test holds back work that waits for the effects to end.
    Ref<EffectDelete> addBurst() {
        auto e = Clip::create<EffectDelete>();
        board->get_layer_effects_down()->addChild(e);
        return e;
    }
    // Released, every piece at rest.
    void settle() {
        release();
        // The tick count is dropped here, so a board still busy after 2000 ticks would go on
        // unsettled and show up in the caller's own checks.
        tickUntilCalm();
    }
    // The top rows of the grid text, down to row 0, as many as `rows`.
    std::string bottom(int n) const {
        const std::string all = grid();
        // A row takes 9 cells and a newline, and the last row has no newline, so n rows are 10n -
        // 1 characters. For n = 4 the text of 99 starts at 99 - 40 + 1 = 60, just after six rows.
        // For n = 10 the unsigned sum wraps round to 0, the whole grid. n must be 1 to 10.
        return all.substr(all.size() - size_t(n) * 10 + 1);
    }
    static std::string join(const Rows& rows) {
        std::string s;
        for (const auto& r : rows) s += (s.empty() ? "" : "\n") + r;
        return s;
    }
    // The stream's draws since `from`.
    int drawsSince(const core::types::RandomGenerator& from) const {
        // The probe is rebuilt from the seed alone, which serves as the generator's whole state,
        // so the caller's copy stays as it was.
        core::types::RandomGenerator probe(uint32_t(from.seed));
        for (int n = 0; n < 200; ++n) {
            if (probe.seed == board->get_random_generator()->seed) return n;
            probe.nextInt();
        }
        // The seeds did not meet within 199 draws. The -1 equals no expected count, so the test
        // fails instead of looping on.
        return -1;
    }
};

// --- closing holes and dropping rows ---------------------------------------

TEST_F(BoardLevelTest, RefillClosesHolesAndDropsEmptyRows) {
    struct Case {
        const char* name;
        // Rows 0 to level - 1 are the stack and row `level` takes the incoming pieces. At level 5
        // the first of the six typed rows is therefore row 5, the incoming one.
        int level;
        Rows before;  // top row first; '.' empty
        Rows after;   // after one refill, the new pieces shown as '*'
        int levelAfter;
    };
    // In the third case column 0 reads 0, empty, 1 from the top of the stack down and becomes 0,
    // 1, new: pieces pack upwards and the gap is filled at row 0. Column 1 has an empty stack, so
    // it gets three new pieces while the 4 above it stays in row 3.
    const std::vector<Case> cases = {
        {"level 5, one empty row: 4, everything above drops, the incoming row too", 5,
         {"123......", "012345012", "123451234", ".........", "234512345", "345123451"},
         {".........", "123......", "012345012", "123451234", "234512345", "345123451"}, 4},
        {"level 4, two empty rows: 3, nothing moves", 4,
         {"12.......", "012345012", "123451234", ".........", "........."},
         {"12.......", "012345012", "123451234", "*********", "*********"}, 3},
        {"holes rise to the bottom; an incoming piece neither rises nor falls", 3,
         {".4.......", "0........", "...123451", "1.2345123"},
         {".4.......", "0*2123451", "1**345123", "*********"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadGrid(c.level, c.before);
        settle();
        ASSERT_EQ(board->get_state(), GameSpace::STATE_NONE);
        // New pieces get slot 7, which no default weight draws, so the
        // grid shows them apart.
        GameConfig::CHANCE_PIECES = core::types::Array::of({0, 0, 0, 0, 0, 0, 0, 1});
        board->test_remove_line();
        // grid() reads the cells and not the drawn positions, so the refill can be compared at
        // once, without a tick that might start further changes.
        board->update_all();
        std::string want = join(c.after);
        for (char& ch : want) ch = ch == '*' ? '7' : ch;
        EXPECT_EQ(bottom(int(c.after.size())), want);
        EXPECT_EQ(board->get_profile()->get_level(), c.levelAfter);
        checkCells();
        GameConfig::reset();
        // The next loadGrid adds another Game to the same root. The old one leaves first, or two
        // boards would share the ticks.
        root->removeChild(game);
    }
}

// The drop from level 4 to 3 turns the full row 3 into the incoming row. A full incoming row
// raises the level, but the test for it runs when a piece comes to rest, so the level reads 3
// right after the refill and 4 once the new pieces have settled.
TEST_F(BoardLevelTest, TheOldTopRowInTheIncomingRowRaisesTheLevelBackOnTheNextRest) {
    loadGrid(4, {"012345012", "123451234", ".........", "........."});
    settle();
    board->test_remove_line();
    board->update_all();
    EXPECT_EQ(board->get_profile()->get_level(), 3);
    tickUntilCalm();
    EXPECT_EQ(board->get_profile()->get_level(), 4);
}

// --- rising -----------------------------------------------------------------

TEST_F(BoardLevelTest, TheLevelRisesWhileTheLastIncomingCellIsInFlight) {
    loadGrid(3, {"01234501.", "123451234", "234512345", "345123451"});
    settle();
    receive(2);
    // The received piece holds cell (8, 3), the last free one of the row, from the moment it is
    // sent, although it is still drawn elsewhere.
    Ref<Pieces> flying(board->getPiece(8, 3));
    ASSERT_TRUE(flying);
    EXPECT_EQ(board->get_profile()->get_level(), 3) << "the row is full, but no piece has rested since";
    // Any rest runs the test.
    addPiece(4, 6, 1);
    // The extra piece is drawn exactly on its cell, at 276 and -444, so a single tick rests it.
    // The received piece is still on its spline then, which shows that the row counts as full by
    // its held cells.
    tick();
    EXPECT_EQ(board->get_profile()->get_level(), 4);
    EXPECT_EQ(flying->get_move_type(), Pieces::MOVE_TYPE_SPLINE);
    checkCells();
}

TEST_F(BoardLevelTest, APushWaitsForTheEffectsThenLiftsEverythingAndRefillsRowZero) {
    loadGrid(3, {"4........", "012345012", "123451234", "234512345"});
    settle();
    auto burst = addBurst();
    events.clear();
    const core::types::RandomGenerator before = *board->get_random_generator();
    // Worked out before any tick: the burst ends on the 18th tick from here, and the push has to
    // happen on that same tick.
    const std::string at = std::to_string(ticks + 18) + ":";
    board->addPiecesLine();
    EXPECT_TRUE(board->get_is_level_up());
    EXPECT_EQ(bottom(4), "4........\n012345012\n123451234\n234512345");
    tick(17);
    EXPECT_TRUE(board->get_is_level_up());
    tick(1);
    EXPECT_FALSE(board->get_is_level_up());
    EXPECT_EQ(board->get_profile()->get_level(), 4);
    // Five rows are 49 characters and the first 39 are the four lifted rows. Row 0 is drawn at
    // random and is left out of the comparison.
    EXPECT_EQ(bottom(5).substr(0, 39), "4........\n012345012\n123451234\n234512345");
    EXPECT_EQ(drawsSince(before), 9) << "one draw for each piece of the new row 0";
    // The board hears "effect_stop" first: its pass pushes (the new row starts
    // moving, the level rises) before the trace, subscribed later, hears it.
    EXPECT_EQ(events, (std::vector<std::string>{at + "animation_start", at + "change_level", at + "effect_stop"}));
    checkCells();
}

// --- incoming pieces --------------------------------------------------------

TEST_F(BoardLevelTest, ArrivalsFillTheIncomingRowFromTheLeftAndAFullRowLosesThem) {
    loadGrid(3, {"..3..4...", "012345012", "123451234", "234512345"});
    settle();
    sounds.clear();
    events.clear();
    // Seven free cells; the eighth piece is lost.
    for (int slot : {0, 1, 2, 3, 4, 5, 0, 1}) receive(slot);
    // The free columns are 0, 1, 3, 4, 6, 7 and 8. They take 0, 1, 2, 3, 4, 5, 0 in order around
    // the 3 and the 4 already there, which gives 013234450.
    EXPECT_EQ(bottom(4).substr(0, 9), "013234450");
    // The lost eighth piece is announced too, so the event count is not a count of pieces placed.
    EXPECT_EQ(count(events, "add_flying_piece"), 8);
    EXPECT_EQ(count(sounds, GameSpace::SOUND_PIECE_ARRIVES), 1) << "the repeat guard keeps one a tenth of a second";
    checkCells();
}

TEST_F(BoardLevelTest, AReceivedPieceAtLevelTenIsLostNeverWrittenAboveTheGrid) {
    GameConfig::MIN_LEVEL = 10;
    makeBoard(0);
    EXPECT_EQ(bottom(10).find('.'), std::string::npos) << "ninety pieces, every cell";
    settle();
    Ref<core::events::Event> last;
    board->get_eventDispatcher()->addEventListener(GameSpace::EVENT_ADD_FLYING_PIECE,
                                             Listener::of(nullptr, "last", [&last](core::events::Event& e) {
                                                 // Holding a reference keeps the event readable after
                                                 // its dispatch has ended.
                                                 last = Ref<core::events::Event>(&e);
                                             }));
    sounds.clear();
    receive(3);
    ASSERT_TRUE(last);
    // At level ten the incoming row would be row 10, above the last row 9. The event is still
    // sent, but it carries no piece.
    EXPECT_TRUE(static_cast<EventData&>(*last).data.isNull());
    EXPECT_EQ(sounds, std::vector<std::string>{std::to_string(ticks) + ":" + GameSpace::SOUND_PIECE_ARRIVES});
    EXPECT_TRUE(board->is_free_space());
    EXPECT_EQ(board->get_layer()->get_numChildren(), 90);
    checkCells();
}

TEST_F(BoardLevelTest, TunedLevelsAboveTenAreHeldToTheGrid) {
    GameConfig::MAX_LEVEL = 14;
    GameConfig::MIN_LEVEL = 12;
    makeBoard(0);
    EXPECT_EQ(board->get_profile()->get_level(), 12);
    EXPECT_EQ(board->get_layer()->get_numChildren(), 90);
    settle();
    receive(1);
    board->addPiecesLine();
    // The level itself goes past ten, from 12 to 13. What is held to the grid is the cells: the
    // first fill stops at 90 pieces.
    EXPECT_EQ(board->get_profile()->get_level(), 13);
    checkCells();
}

TEST_F(BoardLevelTest, APushAtLevelNineDropsThePiecesLiftedOutOfRowNine) {
    loadGrid(9, {"01234501.", "123451234", "234512345", "345123451", "451234512", "512345123", "123451234",
                 "234512345", "345123451", "451234512"});
    settle();
    std::vector<Ref<Pieces>> top;
    // These references keep the eight pieces alive once the board has let them go, so they can
    // still be asked about their state.
    for (int x = 0; x < 8; ++x) top.push_back(Ref<Pieces>(board->getPiece(x, 9)));
    sounds.clear();
    events.clear();
    board->addPiecesLine();
    EXPECT_EQ(board->get_profile()->get_level(), 10);
    for (const auto& p : top) {
        EXPECT_FALSE(p->isOnBoard());
        EXPECT_EQ(p->get_space_y(), 9);
    }
    // Before the push there are 81 stack pieces and 8 incoming ones, 89 in all; 89 - 8 + 9 is 90.
    EXPECT_EQ(board->get_layer()->get_numChildren(), 90) << "8 lifted out, a new row 0 of 9";
    EXPECT_TRUE(sounds.empty());
    tickUntilCalm();
    checkCells();
}

// --- the grid's edges, refused moves --------------------------------------

TEST_F(BoardLevelTest, OutsideTheGridIsEmptyAndAHeldCellIsNeverOverwritten) {
    loadGrid(3, {"012345012", "123451234", "234512345"});
    settle();
    struct Cell {
        int x, y;
    };
    for (Cell c : std::vector<Cell>{{-1, 0}, {9, 0}, {0, -1}, {0, 10}, {100, 100}, {-5, 12}})
        EXPECT_EQ(board->getPiece(c.x, c.y), nullptr) << c.x << ", " << c.y;
    Ref<Pieces> a(board->getPiece(0, 0));
    Ref<Pieces> b(board->getPiece(1, 0));
    // Moving onto a held cell is refused as a whole: both pieces keep their cells, and the mover
    // keeps its own coordinates.
    b->setSpaceXY(0, 0);
    EXPECT_EQ(board->getPiece(0, 0), a.get());
    EXPECT_EQ(board->getPiece(1, 0), b.get());
    EXPECT_EQ(b->get_space_x(), 1);
    b->setSpaceXY(0, 10);
    b->setSpaceXY(-1, 0);
    EXPECT_EQ(board->getPiece(1, 0), b.get());
    EXPECT_EQ(b->get_state(), Pieces::STATE_WAIT) << "a refused move does not start";
    checkCells();
}

// --- removal --------------------------------------------------------------

TEST_F(BoardLevelTest, ARemovedPieceLeavesInOrderAndStaysAlive) {
    loadGrid(3, {});
    release();
    // Cell (2, 1) is drawn at y -74, so a start at 74 leaves 148 to travel and the piece counts as
    // moving when it is removed.
    Ref<Pieces> p = addPiece(2, 1, 3, 138, 74);
    ASSERT_TRUE(board->isAnimation());
    std::vector<std::string> seen;
    // The children leave first: the piece still has its board and its cell.
    p->get_button()->get_eventDispatcher()->addEventListener(
        Event::REMOVED_FROM_ROOT, Listener::of(nullptr, "seen", [&](Event&) {
            seen.push_back(std::string(p->isOnBoard() ? "board" : "-") +
                           (board->getPiece(2, 1) == p.get() ? " cell" : " -") +
                           (board->isAnimation() ? " moving" : " -"));
        }));
    events.clear();
    // A piece on the board listens for the board's game update; the count must fall by one, or the
    // removed piece would still be driven.
    const int listeners = board->get_eventDispatcher()->getCount(GameSpace::EVENT_GAME_UPDATE);
    p->remove();
    EXPECT_EQ(seen, std::vector<std::string>{"board cell moving"});
    EXPECT_FALSE(p->isOnBoard());
    EXPECT_EQ(board->getPiece(2, 1), nullptr);
    EXPECT_FALSE(board->isAnimation());
    EXPECT_TRUE(events.empty()) << "removed while moving, the last mover leaves without animation_stop";
    EXPECT_EQ(board->get_eventDispatcher()->getCount(GameSpace::EVENT_GAME_UPDATE), listeners - 1);
    tick(20);
    EXPECT_EQ(p->get_y(), 74) << "alive and still";
}

// --- the end and the teardown ---------------------------------------------

TEST_F(BoardLevelTest, AfterTheEndNothingPlays) {
    makeBoard(0);
    release();
    tick(5);
    board->gameEnd();
    const std::string before = grid();
    const double y = board->getPiece(0, 2)->get_y();
    // After gameEnd a received piece, a push, a refill and fifty ticks must all leave the cells
    // and the drawn positions alone.
    receive(1);
    board->addPiecesLine();
    board->addPieces();
    tick(50);
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(board->getPiece(0, 2)->get_y(), y);
    double clockAt5 = 120;
    // The sixtieths are taken off one at a time because EXPECT_EQ compares doubles exactly, and
    // 120 - 5.0 / 60 may round differently from five separate steps.
    for (int i = 0; i < 5; ++i) clockAt5 -= 1.0 / 60;
    EXPECT_EQ(board->get_profile()->get_game_time(), clockAt5);
}

TEST_F(BoardLevelTest, LeavingTheRootAmidEffectsRunsNoPassNoSoundNoEvent) {
    loadGrid(3, {"..3..4...", "012345012", "123451234", "234512345"});
    release();
    tick(1);
    receive(2);
    addBurst();
    addBurst();
    // Drawn at y 200, far from its cell, this piece is still moving when the game leaves. With the
    // received piece and the two bursts, it makes sure that both movement and effects are cut off
    // midway.
    addPiece(5, 6, 1, 345, 200);
    const core::types::RandomGenerator before = *board->get_random_generator();
    events.clear();
    sounds.clear();
    Ref<Pieces> flying(board->getPiece(0, 3));
    root->removeChild(game);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(drawsSince(before), 0);
    EXPECT_FALSE(flying->isOnBoard());
    EXPECT_EQ(board->getPiece(0, 0), nullptr) << "the board lets go of its pieces";
    EXPECT_FALSE(board->isEffects());
    tick(30);
    EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace board_test
