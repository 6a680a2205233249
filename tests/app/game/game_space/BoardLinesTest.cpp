// Lines and special pieces: the shape table on text grids, the target of a
// straight line, specials set off inside a line, points, match sounds and
// sending.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/EffectPieces.h"
#include "config/StandIns.h"
#include "app/game/game_space/EffectPoints.h"
#include "app/game/game_space/utils/CalcPoints.h"
#include "core/types/RandomGenerator.h"

namespace board_test {
namespace {

using app::game::game_space::EffectPieces;
using app::game::game_space::EffectPoints;
using app::game::game_space::PiecesList;
using Rows = std::vector<std::string>;

// Text grids are turned into lines here, and the result is read from the pieces that were placed,
// not from the grid, which refills. The usual order is loadGrid, remember, an optional
// setChangePieces to name the moved piece, then release and a tick, in which the pieces rest and
// the lines are taken. outcome() then reports what became of each remembered piece, while the
// fixture's listeners have gathered the awards and the sent colours. Combo, random stream and
// sound guard carry over between steps, so tests reset them or allow for them.
class BoardLinesTest : public BoardFixture {
protected:
    // The pieces as placed, by cell.
    void remember() {
        // The table tests call this once for each case, and entries of an earlier board would
        // otherwise mix with the new ones. The references stored below keep removed pieces alive
        // for outcome().
        placed.clear();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 10; ++y)
                if (Pieces* p = board->getPiece(x, y)) placed[{x, y}] = p;
    }
    // The placed pieces' cells, top row first: 'x' for a piece that left the
    // board, its special level for one made special, '#' for one kept.
    std::string outcome(int rows) const {
        std::string s;
        for (int y = rows - 1; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) {
                // Looked up by the cell where the piece was placed, not where it is now. Pieces
                // that came in by a refill are not in the map and do not show.
                auto at = placed.find({x, y});
                if (at == placed.end()) {
                    s += '.';
                    continue;
                }
                const Pieces& p = *at->second;
                // Leaving the board is tested first, so a removed piece shows as 'x' even if a
                // special level was still pending on it.
                if (!p.isOnBoard()) s += 'x';
                else if (p.get_next_level() > 0) s += char('0' + p.get_next_level());
                else s += '#';
            }
            s += y ? "/" : "";
        }
        return s;
    }
    // Works only after remember(), for a cell that held a piece; any other cell makes map::at
    // throw.
    Pieces* at(int x, int y) const { return placed.at({x, y}).get(); }

    std::map<std::pair<int, int>, Ref<Pieces>> placed;
};

// --- the shape table ------------------------------------------------------

TEST_F(BoardLinesTest, ShapeTableOneRowPerRule) {
    struct Case {
        const char* name;
        Rows rows;          // six rows, top first
        int swapX, swapY;   // the moved piece of the swap under test, or -1
        std::string after;  // x removed, 1-4 the new special, # kept
        // One entry for each award, in order, so the list also shows the combo at work: a 5 + 3
        // pays 240, then 60 x 2 = 120, and two crossing fours pay 120, then 120 x 2 = 240.
        std::vector<int> awards;
        int sent;
    };
    // The three top rows as outcome() writes them when nothing was placed there. There is no slash
    // at the end, so each use adds its own.
    const std::string empty3 = "........./........./.........";
    const std::vector<Case> cases = {
        {"1: a row of 5 and a column of 3 make S at the crossing", {"..1......", "..1......", "11111...."}, -1, -1,
         empty3 + "/..x....../..x....../xx4xx....", {240, 120}, 3},
        {"2: a column of 5 and a row of 3", {"2........", "2........", "222......", "2........", "2........"}, -1, -1,
         "........./x......../x......../4xx....../x......../x........", {240, 120}, 3},
        {"3: a row of 5 puts S on the moved piece", {"33333...."}, 3, 0,
         empty3 + "/........./........./xxx4x....", {240}, 2},
        {"4: a column of 5", {"4........", "4........", "4........", "4........", "4........"}, 0, 2,
         "........./x......../x......../4......../x......../x........", {240}, 2},
        {"5: a row of 4 and a column of 3 make VH at the crossing", {".5.......", ".5.......", "5555....."}, -1, -1,
         empty3 + "/.x......./.x......./x3xx.....", {120, 120}, 3},
        {"6: a column of 4 and a row of 3", {"1........", "1........", "111......", "1........"}, -1, -1,
         "........./........./x......../x......../3xx....../x........", {120, 120}, 3},
        {"7: a row of 4 makes H on the moved piece", {"2222....."}, 1, 0,
         empty3 + "/........./........./x2xx.....", {120}, 1},
        {"8: a column of 4 makes V", {"3........", "3........", "3........", "3........"}, 0, 1,
         "........./........./x......../x......../1......../x........", {120}, 1},
        {"9: an L of 3 + 3 makes VH at the crossing, one award", {"4........", "4........", "444......"}, -1, -1,
         empty3 + "/x......../x......../3xx......", {120}, 3},
        {"10: a column of 3", {"5........", "5........", "5........"}, -1, -1,
         empty3 + "/x......../x......../x........", {60}, 1},
        {"11: a row of 3", {"..111...."}, -1, -1, empty3 + "/........./........./..xxx....", {60}, 1},
        {"a row of 4 crossing a column of 4 is a row of 4 at the crossing", {"2........", "2........", "2........",
                                                                              "2222....."},
         0, 0, "........./........./x......../x......../x......../1xxx.....", {120, 240}, 2},
        // The row of 5's super piece lands on the stream's pick (seed 0).
        {"a 3 with a pair across (score 6) goes before a row of 5", {"44444....", ".........", ".3.......", "333......"},
         -1, -1, "........./........./x4xxx..../........./.#......./xxx......", {60, 480}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadGrid(6, c.rows);
        remember();
        // Stands in for a player's swap, with no second piece. It has to follow remember(), which
        // at() reads, and come before release(), since the first running tick already takes the
        // line and chooses the piece that turns special.
        if (c.swapX >= 0) board->setChangePieces(Ref<Pieces>(at(c.swapX, c.swapY)), nullptr);
        release();
        // One tick is enough because the pieces are drawn on their cells. The new specials are
        // still pending after it, which is why outcome() reads the next level.
        tick();
        EXPECT_EQ(outcome(6), c.after);
        EXPECT_EQ(awards, c.awards);
        EXPECT_EQ(int(sends.size()), c.sent);
        root->removeChild(game);
    }
}

TEST_F(BoardLinesTest, ACascadeLineOfFourPutsItsSpecialOnTheStreamsPick) {
    for (uint32_t seed : {3u, 11u, 12345u}) {
        // The same steps as loadGrid, written out because loadGrid has no seed to pass. A minimum
        // level of 0 while the board is made leaves out the first fill.
        GameConfig::MIN_LEVEL = 0;
        makeBoard(seed);
        GameConfig::MIN_LEVEL = 3;
        board->get_profile()->set_level(3);
        place({"..1111..."});
        remember();
        // The run starts at the first candidate in scan order: column 2.
        core::types::RandomGenerator reference(uint32_t(board->get_random_generator()->seed));
        // A second generator started from the board's present seed foretells its next draw, so it
        // must be made before release(). The result is an offset into the run: 1 means column 3
        // and the text "..x2xx...".
        const int pick = reference.getRange(0, 4);
        release();
        tick();
        std::string row(4, 'x');
        row[size_t(pick)] = '2';
        EXPECT_EQ(outcome(1), ".." + row + "...") << "seed " << seed;
        root->removeChild(game);
    }
}

TEST_F(BoardLinesTest, AVInALineClearsItsColumnWithTheClearSoundAndSendsItselfLast) {
    loadGrid(6, {".........", "...4.....", "...5.....", "...4.....", "..222....", "...5....."});
    Ref<Pieces> v(board->getPiece(3, 1));
    // Set directly on the resting cell before the first tick, so the V is already a full special
    // when the line of three takes it.
    v->setLevel(Pieces::LEVEL_V, true);
    remember();
    sounds.clear();
    release();
    tick();
    // The row of three: no match sound (it holds a V); the V's column
    // cleared, sounding as a clear at combo 2; the V's own piece sent last.
    EXPECT_EQ(outcome(6), "........./...x...../...x...../...x...../..xxx..../...x.....");
    std::vector<std::string> matches;
    // "match" is also part of "automatch", so both families are kept and sounds of other kinds are
    // dropped.
    for (const auto& s : sounds)
        if (s.find("match") != std::string::npos) matches.push_back(s);
    EXPECT_EQ(matches, std::vector<std::string>{std::to_string(ticks) + ":automatch_1_01.mp3"});
    // 60 for the row; the V at combo 2: 600; its column: 4 x 60.
    EXPECT_EQ(awards, (std::vector<int>{60, 600, 240}));
    ASSERT_EQ(sends.size(), 3u);
    EXPECT_EQ(sends[0], 2);
    // The second colour is drawn from the cleared column, which holds just 4s and 5s besides the
    // V, so either is right. The first and last are 2, the colour of the row and of the V.
    EXPECT_TRUE(sends[1] == 4 || sends[1] == 5);
    EXPECT_EQ(sends[2], 2);
}

TEST_F(BoardLinesTest, APendingSpecialRemovedEarlyIsLost) {
    loadGrid(6, {"2222....."});
    remember();
    board->setChangePieces(Ref<Pieces>(at(0, 0)), nullptr);
    release();
    tick();
    // The special is still only pending: the next level is set, while the level changes later. The
    // removal below has to fall into that gap.
    ASSERT_EQ(at(0, 0)->get_next_level(), Pieces::LEVEL_H);
    // The row of four has already been paid, so the list is emptied to leave only what the removal
    // itself might add.
    awards.clear();
    at(0, 0)->remove();
    EXPECT_TRUE(awards.empty()) << "a pending row clearer is a plain piece";
    tickUntilCalm();
    EXPECT_EQ(at(0, 0)->get_level(), Pieces::LEVEL_0);
}

// --- points ---------------------------------------------------------------

TEST_F(BoardLinesTest, PointsFollowTheCombo) {
    struct Case {
        const char* name;
        Rows rows;
        std::vector<int> awards;
    };
    // A line of three is worth 60, of four 120, of five 240, multiplied by the combo, which rises
    // with each award. An L is one award of 120, while a 5 + 3 is two: 240 x 1 and 60 x 2. Two
    // separate rows found in one search pay 60 and 120 in the same way.
    const std::vector<Case> cases = {
        {"a row of 3", {"111......"}, {60}},
        {"a row of 4", {"1111....."}, {120}},
        {"an L of 3 + 3", {"1........", "1........", "111......"}, {120}},
        {"a 5 + 3", {"1........", "1........", "11111...."}, {240, 120}},
        {"a row of 3 and a later row of 3 in one search", {"222......", ".........", "111......"}, {60, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadGrid(6, c.rows);
        release();
        tick();
        EXPECT_EQ(awards, c.awards);
        root->removeChild(game);
    }
}

TEST_F(BoardLinesTest, AnAwardWhosePiecesAllLeftPaysNothingButTheComboRose) {
    loadGrid(3, {"12.......", "34......."});
    release();
    tickUntilCalm();
    Ref<Pieces> a(board->getPiece(0, 1)), b(board->getPiece(1, 1));
    a->remove();
    b->remove();
    awards.clear();
    auto& score = board->get_calc_points();
    // Both pieces have left the board, so there is nothing to pay for and no points event. The
    // combo still goes from 0 to 1, and a following award would be multiplied accordingly.
    score.addMatch3({a, b}, {});
    EXPECT_TRUE(awards.empty());
    EXPECT_EQ(score.get_combo(), 1);
}

TEST_F(BoardLinesTest, APopupOf1200ShowsFourDigitsCentred) {
    auto popup = Clip::create<EffectPoints>();
    popup->setValue(1200);
    ASSERT_EQ(popup->get_layer()->get_numChildren(), 1);
    Clip* row = popup->get_layer()->getChildAt(0).get();
    EXPECT_EQ(row->get_numChildren(), 4);
    // Four digits, 29 apart, are 116 wide; starting at -58, half of that, centres them on the
    // popup.
    EXPECT_EQ(row->get_x(), -58);
    EXPECT_EQ(row->get_y(), -16.5);
    const int digits[] = {1, 2, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // The frame number is the digit itself, so 0 is shown by frame 0.
        EXPECT_EQ(row->getChildAt(i)->get_currentFrame(), digits[i]);
        EXPECT_EQ(row->getChildAt(i)->get_x(), 29.0 * i);
    }
}

TEST_F(BoardLinesTest, ACascadeLinePaysAtTheRaisedCombo) {
    loadGrid(3, {"234012340", "012340123", "111234012"});
    remember();
    // Naming the moved piece ties this first line to a swap. The line after it then comes from the
    // refill alone.
    board->setChangePieces(Ref<Pieces>(at(1, 0)), nullptr);
    // Every new piece of slot 5: the refilled cells make a row of three.
    GameConfig::CHANCE_PIECES = core::types::Array::of({0, 0, 0, 0, 0, 1, 0, 0});
    release();
    tick();
    EXPECT_EQ(awards, std::vector<int>{60});
    // The default weights return before the chain runs on. With slot 5 as the only colour, each
    // refilled row of three could match again and the board might not calm down.
    GameConfig::reset();
    tickUntilCalm();
    // The new row of three pays at combo 2 (later refills may chain on).
    ASSERT_GE(awards.size(), 2u);
    // The refilled row is an ordinary three, 60, paid at combo 2.
    EXPECT_EQ(awards[1], 120);
    EXPECT_EQ(board->get_calc_points().get_combo(), 0) << "calm again: the combo is reset";
}

TEST_F(BoardLinesTest, AVRemovedAtComboThreePaysNineHundredThenItsColumn) {
    loadGrid(3, {"...1.....", "...2.....", "...3....."});
    release();
    tickUntilCalm();
    Ref<Pieces> v(board->getPiece(3, 1));
    v->setLevel(Pieces::LEVEL_V, true);
    auto& score = board->get_calc_points();
    // Two awards of the chain so far, on pieces gone already.
    score.addMegaPiece(nullptr);
    // A null piece raises the combo without touching the board. After two of them the V is the
    // third award of the chain.
    score.addMegaPiece(nullptr);
    awards.clear();
    v->remove();
    // The V pays 300 x 3 = 900. Its column is paid by the piece and not by the combo: two others
    // at 60 make 120, just as four made 240 in the test of the V in a line.
    EXPECT_EQ(awards, (std::vector<int>{900, 120}));
    EXPECT_EQ(sends.size(), 2u) << "its column, then itself";
}

TEST_F(BoardLinesTest, MatchSoundsByKindAndCombo) {
    struct Case {
        int combo, kind;
        const char* sound;
    };
    // At combo 1 the kinds 0 to 3 choose match_3 to match_6. From combo 2 on, the number is the
    // combo less one: 2 gives automatch_1, 5 gives 4, 8 gives 7 and 9 gives 8. Kind -1 plays
    // automatch_1 already at combo 1. Combo 0 with kind 3 gives the same sound as combo 9.
    const std::vector<Case> cases = {
        {1, 0, "match_3_01.mp3"},     {1, 1, "match_4_01.mp3"},     {1, 2, "match_5_01.mp3"},
        {1, 3, "match_6_01.mp3"},     {2, 0, "automatch_1_01.mp3"}, {5, 2, "automatch_4_01.mp3"},
        {8, 1, "automatch_7_01.mp3"}, {9, 0, "automatch_8_02.mp3"}, {0, 3, "automatch_8_02.mp3"},
        {0, -1, "automatch_1_01.mp3"}, {1, -1, "automatch_1_01.mp3"}, {3, -1, "automatch_2_01.mp3"},
    };
    makeBoard(0);
    for (const Case& c : cases) {
        auto& score = board->get_calc_points();
        score.clearCombo();
        for (int i = 0; i < c.combo; ++i) score.addMegaPiece(nullptr);
        sounds.clear();
        // Neighbouring rows expect the same file, and the repeat guard would swallow the second.
        // The clock moves on a second without a tick, so the label in front of the sound keeps its
        // number.
        clock.advance(1000);
        board->play_sound(c.kind);
        EXPECT_EQ(sounds, std::vector<std::string>{std::to_string(ticks) + ":" + c.sound})
            << "combo " << c.combo << " kind " << c.kind;
    }
    // The hidden board is silent.
    board->set_visible(false);
    sounds.clear();
    // The combo is still 3, so this would be the sound played last. Getting past the guard makes
    // sure the silence comes from the hidden board.
    clock.advance(1000);
    board->play_sound(0);
    EXPECT_TRUE(sounds.empty());
}

// --- sending --------------------------------------------------------------

TEST_F(BoardLinesTest, ThreeSendsStartTwelveTicksApartOneSoundEach) {
    loadGrid(6, {"3........", "3........", "333......"});
    std::vector<Ref<EffectPieces>> pictures;
    board->get_eventDispatcher()->addEventListener(GameSpace::EVENT_ADD_FLYING_PIECE_TO_OPPONENT,
                                             Listener::of(nullptr, "pictures", [&pictures](Event& e) {
                                                 pictures.push_back(static_cast<EventData&>(e).data.as<EffectPieces>());
                                             }));
    sounds.clear();
    release();
    tick();
    ASSERT_EQ(pictures.size(), 3u);
    // The delay is in seconds: 0.2 s at 60 ticks a second is the 12 ticks between two starts.
    EXPECT_EQ(pictures[1]->get_delay(), 0.2);
    EXPECT_EQ(pictures[2]->get_delay(), 0.4);
    // -1 marks a picture that has not started, so the loop below notes just the first tick on
    // which its remaining time is under 2.
    std::vector<int> starts(3, -1);
    const int made = ticks;
    for (int i = 0; i < 40; ++i) {
        tick();
        for (int k = 0; k < 3; ++k)
            if (starts[size_t(k)] < 0 && pictures[size_t(k)]->get_time_move() < 2) starts[size_t(k)] = ticks - made;
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 13, 25}));
    std::vector<std::string> flights;
    for (const auto& s : sounds)
        if (s.find(EffectPieces::SOUND_START) != std::string::npos) flights.push_back(s);
    // The first sound comes on the tick that made the pictures, one before its movement can be
    // seen. The other two sound on the ticks where their flights start, 13 and 25.
    EXPECT_EQ(flights, (std::vector<std::string>{std::to_string(made) + ":flying_item_01.mp3",
                                                 std::to_string(made + 13) + ":flying_item_01.mp3",
                                                 std::to_string(made + 25) + ":flying_item_01.mp3"}));

    // Each picture lands on the opponent's icon on its 64th tick of flight,
    // leaves the board and gives the icon state 1.
    auto* icon = dynamic_cast<config::stand_in::OpponentLevelIcon*>(board->get_opponent_icon());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->get_state(), 0);
    while (ticks - made < 64) tick();
    EXPECT_FALSE(pictures[0]->get_parent());
    // The second picture started on tick 13, so its 64th tick of flight is tick 76 and it is still
    // in the air at 64.
    EXPECT_TRUE(pictures[1]->get_parent());
    EXPECT_EQ(icon->get_state(), 1);
    // Put back to 0 so that state 1 at the end has to come from a later landing. The third
    // picture, started on tick 25, lands on tick 88, within the 89 ticks waited for.
    icon->set_state(0);
    while (ticks - made < 25 + 64) tick();
    for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(pictures[k]->get_parent()) << "picture " << k;
    EXPECT_EQ(icon->get_state(), 1);
}

TEST_F(BoardLinesTest, TheHiddenBoardSendsInSilence) {
    GameConfig::MIN_LEVEL = 0;
    // loadGrid makes a plain GameSpace, so the empty board of the other kind is built by hand here
    // and filled with place().
    makeBoard<GameSpaceAI>(0);
    GameConfig::MIN_LEVEL = 3;
    board->get_profile()->set_level(6);
    place({"3........", "3........", "333......"});
    sounds.clear();
    release();
    // Forty ticks go past the last start, tick 25 on a visible board, so all three flights have
    // had their chance to sound.
    tick(40);
    EXPECT_EQ(sends.size(), 3u);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BoardLinesTest, SendsCountEntriesAndASuperSourceCostsTwoDraws) {
    loadGrid(3, {"012345012", "123451234", "234512345"});
    release();
    tickUntilCalm();
    struct Case {
        int entries;
        bool super;
        bool buy1get1;
        int sent;
        int draws;
    };
    // Up to four entries send one piece, five send two and six send three, with one draw each. The
    // booster adds one more piece and its draw. A super source sends one piece but takes a second
    // draw.
    const std::vector<Case> cases = {
        {1, false, false, 1, 1}, {4, false, false, 1, 1}, {5, false, false, 2, 2}, {6, false, false, 3, 3},
        {1, true, false, 1, 2},  {1, false, true, 2, 2},  {0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + (c.super ? " super" : "") + (c.buy1get1 ? " buy1get1" : ""));
        PiecesList list;
        for (int i = 0; i < c.entries; ++i) list.push_back(Ref<Pieces>(board->getPiece(i % 9, 0)));
        if (c.super) {
            // This piece lies outside row 0 on purpose: it stays super after its case, and the
            // plain cases that follow take their entries from row 0.
            list = {Ref<Pieces>(board->getPiece(8, 2))};
            list[0]->setLevel(Pieces::LEVEL_S, true);
        }
        if (c.buy1get1) board->addBooster(GameSpace::BOOSTER_BUY1GET1);
        sends.clear();
        core::types::RandomGenerator before = *board->get_random_generator();
        board->add_flying_pieces(list);
        EXPECT_EQ(int(sends.size()), c.sent);
        int draws = 0;
        // Steps the copy forward until it meets the live generator. The limit of 20 ends the loop
        // if the two never meet, and the comparison below then fails.
        while (before.seed != board->get_random_generator()->seed && draws < 20) {
            before.nextInt();
            ++draws;
        }
        EXPECT_EQ(draws, c.draws);
        // Taken off after each case, whether it was added or not, so that no later case sends an
        // extra piece.
        board->removeBooster(GameSpace::BOOSTER_BUY1GET1);
    }
    // Effects off: nothing sent, nothing drawn.
    board->set_is_create_effects(false);
    sends.clear();
    // The same single plain entry sent one piece in the first case, so an empty list here is due
    // to the switch.
    board->add_flying_pieces({Ref<Pieces>(board->getPiece(0, 0))});
    EXPECT_TRUE(sends.empty());
}

}  // namespace
}  // namespace board_test
