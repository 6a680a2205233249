// Swapping: the piece buttons' taps and drags, the board's swap request and
// its refusals, and the swap test that keeps or undoes a swap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/ButtonPieces.h"
#include "app/game/game_space/utils/CalcPoints.h"
#include "core/events/MouseEvent.h"

namespace board_test {
namespace {

using app::game::game_space::ButtonPieces;
using core::events::MouseEvent;
using Rows = std::vector<std::string>;

// Drives swaps by two routes: through a piece's button, whose mouse handlers are called directly,
// and through the board's own request methods. The bot is switched off for the player's board so
// that no move comes from anywhere but the test. Most tests set DEBUG_CONTROLS, which keeps a swap
// that makes no line; without it the board moves both pieces back once they have arrived.
class BoardSwapTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        GameConfig::AI_1_ENABLED = false;
    }
    void TearDown() override {
        // The pointer's position is static and would otherwise carry over into the next test.
        MouseEvent::global_x = 0;
        MouseEvent::global_y = 0;
        BoardFixture::TearDown();
    }
    // A board that makes nothing by itself; every piece at rest.
    void calmBoard(const Rows& rows, int level = 4) {
        loadGrid(level, rows);
        release();
        tick();
        tickUntilCalm();
        // Cleared last, after the fill has settled, so the counts in a test cover what the test
        // itself causes.
        events.clear();
        sounds.clear();
        awards.clear();
        sends.clear();
    }
    // Gives null for an empty cell. press() and tap() use the result unchecked, so they need a
    // filled cell.
    ButtonPieces* button(int x, int y) const {
        Pieces* p = board->getPiece(x, y);
        return p ? static_cast<ButtonPieces*>(p->get_button()) : nullptr;
    }
    // The pointer and the event start at the same spot, (300, 500), which makes the offsets given
    // to pointer() the exact drag distance.
    void press(int x, int y) {
        MouseEvent::global_x = 300;
        MouseEvent::global_y = 500;
        MouseEvent e(MouseEvent::MOUSE_DOWN, 300, 500);
        button(x, y)->mouseDown(e);
    }
    // Moves the pointer without sending an event; the pressed button notices the new position in
    // the next tick.
    void pointer(double dx, double dy) {
        MouseEvent::global_x = 300 + dx;
        MouseEvent::global_y = 500 + dy;
    }
    // Takes the button rather than a cell, because after a swap the pressed piece stands
    // elsewhere.
    void releasePointer(ButtonPieces* b) {
        MouseEvent e(MouseEvent::MOUSE_UP);
        b->mouseUp(e);
    }
    void tap(int x, int y) {
        MouseEvent e(MouseEvent::CLICK);
        button(x, y)->mouseClick(e);
    }
    // The cell the piece that stood at (x, y) heads for.
    std::pair<int, int> cellOf(const Ref<Pieces>& p) const { return {p->get_space_x(), p->get_space_y()}; }
};

// Colours chosen so that no swap of rows 0..3 makes a line.
const Rows QUIET = {
    "012345670",
    "345670123",
    "670123456",
    "123456701",
};

// The offset must exceed 20, so exactly 20 does nothing. The horizontal distance is looked at
// first: 25 right and 30 down still goes right. The screen's y grows downwards while rows count
// upwards, so a drag down leads to row 0's side.
TEST_F(BoardSwapTest, DragTableSwapsWithTheRightNeighbourInTheFirstTickBeyondTheThreshold) {
    struct Case {
        const char* name;
        double dx, dy;
        int tx, ty;  // expected target from (4, 1); (4, 1) itself: no swap
    };
    const Case cases[] = {
        {"20 right: none", 20, 0, 4, 1},          {"20.01 right", 20.01, 0, 5, 1},
        {"20.01 left", -20.01, 0, 3, 1},          {"25 right and 30 down: right", 25, 30, 5, 1},
        {"21 down the screen: the row below", 0, 21, 4, 0}, {"21 up: the row above", 0, -21, 4, 2},
        {"20 down: none", 0, 20, 4, 1},           {"-20 left: none", -20, 0, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calmBoard(QUIET);
        // A line would keep the swap; a refused test undoes it, so the cell
        // right after the request is what tells.
        GameConfig::DEBUG_CONTROLS = true;
        Ref<Pieces> p = board->getPiece(4, 1);
        press(4, 1);
        pointer(c.dx, c.dy);
        tick();
        EXPECT_EQ(cellOf(p), std::make_pair(c.tx, c.ty));
        if (c.tx != 4 || c.ty != 1) {
            EXPECT_FALSE(button(4, 1) && p->get_state() == Pieces::STATE_WAIT);
        }
        GameConfig::DEBUG_CONTROLS = false;
        // Each case gets a fresh board by running the fixture's steps by hand; SetUp() comes last
        // because the framework calls TearDown() once more after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(BoardSwapTest, OnePressMakesOneSwapAndARefusalIsRetriedEachTick) {
    calmBoard(QUIET);
    GameConfig::DEBUG_CONTROLS = true;
    Ref<Pieces> p = board->getPiece(8, 1);
    // Kept from before the swap, since cell (8, 1) holds another piece's button afterwards.
    ButtonPieces* b = button(8, 1);
    press(8, 1);
    pointer(30, 0);  // beyond the right edge: refused, again and again
    tick(3);
    EXPECT_EQ(cellOf(p), std::make_pair(8, 1));
    pointer(-30, 0);  // now towards a neighbour: accepted at once
    tick();
    EXPECT_EQ(cellOf(p), std::make_pair(7, 1));
    // The accepted swap ends the press. A refused one leaves it held, which is why the drag could
    // still turn left above.
    EXPECT_FALSE(b->is_down);
    tickUntilCalm();
    tick(5);  // the finger stays beyond the threshold: no second swap
    EXPECT_EQ(cellOf(p), std::make_pair(7, 1));
    releasePointer(b);
}

TEST_F(BoardSwapTest, TheDragRunsWhileTheBoardIsPaused) {
    calmBoard(QUIET);
    GameConfig::DEBUG_CONTROLS = true;
    // The pause does not stop the button from following the pointer, nor the board from accepting
    // its request.
    board->set_is_pause(true);
    Ref<Pieces> p = board->getPiece(2, 2);
    press(2, 2);
    pointer(0, -25);
    tick();
    EXPECT_EQ(cellOf(p), std::make_pair(2, 3));
    EXPECT_EQ(p->get_state(), Pieces::STATE_GO_TO_SPACE);
}

TEST_F(BoardSwapTest, TapsSelectMoveTheSelectionDeselectAndSwap) {
    calmBoard(QUIET);
    GameConfig::DEBUG_CONTROLS = true;
    tap(1, 1);
    EXPECT_EQ(board->get_select_button(), button(1, 1));
    EXPECT_TRUE(button(1, 1)->isToggled());
    tap(1, 1);  // the selected piece again: nothing selected
    EXPECT_EQ(board->get_select_button(), nullptr);
    EXPECT_FALSE(button(1, 1)->isToggled());
    tap(1, 1);
    // The second tap first asks for a swap with the selected piece; when the board refuses, the
    // tapped piece becomes the selection.
    tap(3, 1);  // two cells away: refused, the selection moves
    EXPECT_EQ(board->get_select_button(), button(3, 1));
    EXPECT_FALSE(button(1, 1)->isToggled());
    EXPECT_TRUE(button(3, 1)->isToggled());
    Ref<Pieces> a = board->getPiece(3, 1), b = board->getPiece(3, 2);
    tap(3, 2);  // a neighbour: the swap, selection cleared
    EXPECT_EQ(cellOf(a), std::make_pair(3, 2));
    EXPECT_EQ(cellOf(b), std::make_pair(3, 1));
    EXPECT_EQ(board->get_select_button(), nullptr);
    // The buttons travel with their pieces, so they are reached through a and b and not through
    // the cells.
    EXPECT_FALSE(static_cast<ButtonPieces*>(a->get_button())->isToggled());
    EXPECT_FALSE(static_cast<ButtonPieces*>(b->get_button())->isToggled());
}

TEST_F(BoardSwapTest, RemovingAnyPieceDropsTheSelection) {
    calmBoard(QUIET);
    tap(0, 0);
    ASSERT_TRUE(board->get_select_button());
    // The removed piece is neither the selected one nor its neighbour, and it lies in the top row,
    // so nothing falls: the removal itself clears the selection.
    board->getPiece(6, 3)->remove();
    EXPECT_EQ(board->get_select_button(), nullptr);
    EXPECT_FALSE(static_cast<ButtonPieces*>(board->getPiece(0, 0)->get_button())->isToggled());
}

TEST_F(BoardSwapTest, RequestsAreRefusedWhereTheyMustBe) {
    calmBoard(QUIET);
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"the same cell", 2, 2, 2, 2}, {"diagonal", 2, 2, 3, 3},       {"two apart", 2, 2, 4, 2},
        {"off the grid", 8, 0, 9, 0},  {"below row 0", 0, 0, 0, -1},   {"an empty cell", 0, 3, 0, 4},
    };
    // Row 4 is empty because the grid fills rows 0 to 3, and column 9 does not exist because the
    // columns run from 0 to 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(board->changePiecesByCoord(c.x1, c.y1, c.x2, c.y2));
    }
    // Both moving: refused; one at rest: accepted.
    GameConfig::DEBUG_CONTROLS = true;
    // The cells are traded at once, so both pieces are now on their way. Asking for the same pair
    // again finds two moving pieces, while (2, 0) is still at rest and makes the third request
    // valid.
    ASSERT_TRUE(board->changePiecesByCoord(0, 0, 1, 0));
    EXPECT_FALSE(board->changePiecesByCoord(0, 0, 1, 0));
    EXPECT_TRUE(board->changePiecesByCoord(1, 0, 2, 0));
    // A piece waiting to die.
    tickUntilCalm();
    board->getPiece(5, 2)->set_post_effect(Pieces::POST_EFFECT_DEAD);
    EXPECT_FALSE(board->changePiecesByCoord(5, 2, 5, 1));
    // Set back before any tick, because a piece marked this way is removed when the board comes to
    // calm.
    board->getPiece(5, 2)->set_post_effect(Pieces::POST_EFFECT_NONE);
    // Off the board.
    Ref<Pieces> gone = board->getPiece(6, 2);
    Ref<Pieces> next = board->getPiece(6, 1);
    gone->remove();
    // Asked by pointer, since a removed piece can no longer be found by its coordinates.
    EXPECT_FALSE(board->changePieces(gone.get(), next.get()));
    // Ended.
    board->gameEnd();
    // Two resting neighbours, which would be accepted if the game had not ended.
    EXPECT_FALSE(board->changePiecesByCoord(3, 0, 4, 0));
}

TEST_F(BoardSwapTest, AnAcceptedSwapTradesCellsDrawsTheFirstOnTopAndResetsTheCombo) {
    calmBoard(QUIET);
    GameConfig::DEBUG_CONTROLS = true;
    Ref<Pieces> a = board->getPiece(2, 1), b = board->getPiece(3, 1);
    Clip* layer = board->get_layer();
    Ref<Clip> top = layer->getChildAt(layer->get_numChildren() - 1);
    const int aAt = layer->getChildIndex(a.get());
    board->get_calc_points().addMatch3({}, {});  // the combo rises with no award
    ASSERT_EQ(board->get_calc_points().get_combo(), 1);
    ASSERT_TRUE(board->changePieces(a.get(), b.get()));
    EXPECT_EQ(cellOf(a), std::make_pair(3, 1));
    EXPECT_EQ(cellOf(b), std::make_pair(2, 1));
    EXPECT_EQ(layer->getChildIndex(a.get()), layer->get_numChildren() - 1);
    // The first piece and the former top child trade places in the layer, so the other pieces keep
    // their drawing order.
    EXPECT_EQ(layer->getChildIndex(top.get()), aAt);
    EXPECT_EQ(board->get_calc_points().get_combo(), 0);
    // The flag marks both pieces as part of a swap until they have come to rest.
    EXPECT_TRUE(a->has_change_pieces());
    EXPECT_TRUE(b->has_change_pieces());
    tickUntilCalm();
    EXPECT_FALSE(a->has_change_pieces());
    EXPECT_FALSE(b->has_change_pieces());
    checkCells();
}

TEST_F(BoardSwapTest, ASwapThatMakesNothingIsUndoneWithItsSoundAndNotTestedAgain) {
    calmBoard(QUIET);
    Ref<Pieces> a = board->getPiece(2, 1), b = board->getPiece(3, 1);
    ASSERT_TRUE(board->changePieces(a.get(), b.get()));
    // Ten ticks cover the way there and the test. The cells are checked while the pieces may still
    // be moving back, as a cell changes when the move starts.
    tick(10);  // both arrive: the test undoes the swap
    EXPECT_EQ(count(sounds, GameSpace::SOUND_SWAP_INVALID), 1);
    EXPECT_EQ(cellOf(a), std::make_pair(2, 1));
    EXPECT_EQ(cellOf(b), std::make_pair(3, 1));
    EXPECT_EQ(board->get_state(), GameSpace::STATE_NONE);
    tickUntilCalm();
    // The way back ends in an arrival too; testing it again would find no line and play the sound
    // a second time.
    EXPECT_EQ(count(sounds, GameSpace::SOUND_SWAP_INVALID), 1) << "the undo is never tested";
    EXPECT_TRUE(awards.empty());
    checkCells();
}

TEST_F(BoardSwapTest, WithDebugControlsASwapThatMakesNothingStaysSilently) {
    calmBoard(QUIET);
    GameConfig::DEBUG_CONTROLS = true;
    Ref<Pieces> a = board->getPiece(2, 1), b = board->getPiece(3, 1);
    ASSERT_TRUE(board->changePieces(a.get(), b.get()));
    tickUntilCalm();
    EXPECT_EQ(cellOf(a), std::make_pair(3, 1));
    EXPECT_EQ(count(sounds, GameSpace::SOUND_SWAP_INVALID), 0);
}

TEST_F(BoardSwapTest, ASwapMakingALineIsKeptRefilledAndAnnounced) {
    // Moving the 5 of (3, 1) down makes 5 5 5 in row 0.
    calmBoard({
        "012345670",
        "345670123",
        "670523456",
        "155246701",
    });
    int changes = 0;
    board->get_eventDispatcher()->addEventListener(GameSpace::EVENT_PIECES_CHANGE,
                                                   Listener::of(nullptr, "changes", [&](Event&) { ++changes; }));
    Ref<Pieces> a = board->getPiece(3, 1);
    ASSERT_EQ(a->getType(), 5);
    // The last string of the grid is row 0. The 5 drops between the 5 5 of columns 1 and 2 and the
    // 4, and the 2 it replaces moves up beside one other 2, so there is a single line of three.
    ASSERT_TRUE(board->changePiecesByCoord(3, 1, 3, 0));
    tick(10);
    EXPECT_EQ(changes, 1);
    // The moved piece was part of the line and went with it; three pieces cleared bring one award
    // of 60.
    EXPECT_FALSE(a->isOnBoard());
    EXPECT_EQ(awards, std::vector<int>{60});
    EXPECT_EQ(count(sounds, GameSpace::SOUND_SWAP_INVALID), 0);
    tickUntilCalm();
    checkCells();
}

TEST_F(BoardSwapTest, ASwapThatOnlyMakesALineElsewhereClearsItAndIsStillUndone) {
    // The swap of (0, 0) and (1, 0) makes nothing; a resting line elsewhere
    // is made by hand while the two move.
    calmBoard(QUIET);
    Ref<Pieces> a = board->getPiece(0, 0), b = board->getPiece(1, 0);
    ASSERT_TRUE(board->changePieces(a.get(), b.get()));
    // While the two move, three pieces of row 3 become one colour.
    for (int x = 1; x <= 3; ++x) board->getPiece(x, 3)->setType(7);
    tick(10);
    EXPECT_EQ(awards, std::vector<int>{60}) << "the line elsewhere counts";
    // A swap is judged by the lines its own two pieces make, so a line found in the same pass does
    // not save it.
    EXPECT_EQ(count(sounds, GameSpace::SOUND_SWAP_INVALID), 1) << "but the swap is undone";
    EXPECT_EQ(cellOf(a), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(b), std::make_pair(1, 0));
    tickUntilCalm();
    checkCells();
}

TEST_F(BoardSwapTest, ThePlayersBoardPlayedByItsBotShowsNoButtons) {
    // SetUp() turned this off; it has to be on before the board is built here.
    GameConfig::AI_1_ENABLED = true;
    makeBoard(0);
    release();
    tick();
    tickUntilCalm();
    ASSERT_TRUE(board->get_game_ai());
    // The buttons still exist and are just hidden, so the player has nothing to tap or drag while
    // the bot plays.
    for (int x = 0; x < 9; ++x) EXPECT_FALSE(board->getPiece(x, 0)->get_button()->get_visible());
}

}  // namespace
}  // namespace board_test
