// Combinations of special pieces: which pairs combine, in which order, what
// each outcome removes, the super piece's death at calm, and the leader of
// two supers on the top row of the minimum stack.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"

namespace board_test {
namespace {

using Rows = std::vector<std::string>;

// Five rows without a line.
const Rows CALM = {"234501234", "012345012", "450123450", "234501234", "012345012"};

class BoardCombinationsTest : public BoardFixture {
protected:
    struct Special {
        int x, y, level;
    };
    // A calm board of level 5 with the specials applied, the swap under
    // test set to (a, b).
    void setUp(const std::vector<Special>& specials, Special a, Special b) {
        loadGrid(5, CALM);
        release();
        tickUntilCalm();
        for (const Special& s : specials) board->getPiece(s.x, s.y)->setLevel(s.level, true);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 5; ++y) placed[size_t(x)][size_t(y)] = board->getPiece(x, y);
        first = placed[size_t(a.x)][size_t(a.y)];
        second = placed[size_t(b.x)][size_t(b.y)];
        board->setChangePieces(first, second);
        awards.clear();
    }
    // The placed pieces, top row first: 'x' for one that left the board.
    std::string removed() const {
        std::string s;
        for (int y = 4; y >= 0; --y) {
            for (int x = 0; x < 9; ++x) s += placed[size_t(x)][size_t(y)]->isOnBoard() ? '#' : 'x';
            s += y ? "/" : "";
        }
        return s;
    }
    // From the moment the piece leaves its board, the awards made.
    size_t markRemoval(Pieces& p) {
        auto mark = std::make_shared<size_t>(size_t(-1));
        p.get_button()->get_eventDispatcher()->addEventListener(
            Event::REMOVED_FROM_ROOT,
            Listener::of(nullptr, "mark", [this, mark](Event&) { *mark = awards.size(); }));
        marks.push_back(mark);
        return marks.size() - 1;
    }

    std::array<std::array<Ref<Pieces>, 5>, 9> placed;
    Ref<Pieces> first, second;
    std::vector<std::shared_ptr<size_t>> marks;
};

TEST_F(BoardCombinationsTest, LineSpecialsClearByKindAndLie) {
    struct Case {
        const char* name;
        std::vector<Special> specials;
        Special a, b;
        std::string after;
    };
    const int V = Pieces::LEVEL_V, H = Pieces::LEVEL_H, VH = Pieces::LEVEL_VH;
    const std::vector<Case> cases = {
        {"two V side by side: both columns", {{3, 2, V}, {4, 2, V}}, {3, 2, 0}, {4, 2, 0},
         "###xx####/###xx####/###xx####/###xx####/###xx####"},
        {"two V one above the other: the column and both rows", {{3, 2, V}, {3, 3, V}}, {3, 2, 0}, {3, 3, 0},
         "###x#####/xxxxxxxxx/xxxxxxxxx/###x#####/###x#####"},
        {"two H one above the other: both rows", {{3, 2, H}, {3, 3, H}}, {3, 2, 0}, {3, 3, 0},
         "#########/xxxxxxxxx/xxxxxxxxx/#########/#########"},
        {"two H side by side: the row and both columns", {{3, 2, H}, {4, 2, H}}, {3, 2, 0}, {4, 2, 0},
         "###xx####/###xx####/xxxxxxxxx/###xx####/###xx####"},
        {"VH moved beside a V: led by the V, its row and both columns", {{3, 2, VH}, {4, 2, V}}, {3, 2, 0},
         {4, 2, 0}, "###xx####/###xx####/xxxxxxxxx/###xx####/###xx####"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.specials, c.a, c.b);
        EXPECT_TRUE(board->combiningPieces());
        EXPECT_EQ(removed(), c.after);
        EXPECT_EQ(first->get_level(), Pieces::LEVEL_SPENT);
        EXPECT_EQ(second->get_level(), Pieces::LEVEL_SPENT);
        checkCells();
        root->removeChild(game);
    }
}

TEST_F(BoardCombinationsTest, PairsThatMakeNoCombination) {
    struct Case {
        const char* name;
        std::vector<Special> specials;
    };
    const std::vector<Case> cases = {
        {"a plain piece with a V", {{4, 2, Pieces::LEVEL_V}}},
        {"two plain pieces", {}},
        {"a VH with an H", {{3, 2, Pieces::LEVEL_VH}, {4, 2, Pieces::LEVEL_0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.specials, {3, 2, 0}, {4, 2, 0});
        EXPECT_FALSE(board->combiningPieces());
        EXPECT_EQ(removed(), "#########/#########/#########/#########/#########");
        root->removeChild(game);
    }
}

TEST_F(BoardCombinationsTest, ASuperWithAPlainPieceTakesItsColourEverywhere) {
    setUp({{3, 2, Pieces::LEVEL_S}}, {3, 2, 0}, {4, 2, 0});
    const int colour = second->getType();
    sounds.clear();
    EXPECT_TRUE(board->combiningPieces());
    std::string want;
    for (int y = 4; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) want += CALM[size_t(4 - y)][size_t(x)] - '0' == colour ? 'x' : '#';
        want += y ? "/" : "";
    }
    EXPECT_EQ(removed(), want);
    EXPECT_EQ(first->get_post_effect(), Pieces::POST_EFFECT_DEAD);
    EXPECT_EQ(first->get_level(), Pieces::LEVEL_S) << "the super leader is not spent";
    // One extra award for the whole list; right after a swap the combo is 0.
    EXPECT_EQ(awards.size(), 1u);
    std::vector<std::string> matches;
    for (const auto& s : sounds)
        if (s.find("match") != std::string::npos) matches.push_back(s.substr(s.find(':') + 1));
    EXPECT_EQ(matches, std::vector<std::string>{"automatch_8_02.mp3"});
    // At calm it dies with its square.
    const size_t mark = markRemoval(*first);
    tickUntilCalm();
    EXPECT_FALSE(first->isOnBoard());
    ASSERT_LT(*marks[mark], awards.size());
    EXPECT_EQ(awards[*marks[mark]] % 60, 0);
}

TEST_F(BoardCombinationsTest, ASuperWithAVDiesWithItsSquareThenThreeColumns) {
    setUp({{3, 2, Pieces::LEVEL_S}, {4, 2, Pieces::LEVEL_V}}, {3, 2, 0}, {4, 2, 0});
    EXPECT_TRUE(board->combiningPieces());
    EXPECT_EQ(first->get_post_effect(), Pieces::POST_EFFECT_DEAD_3V);
    const size_t mark = markRemoval(*first);
    tickUntilCalm();
    EXPECT_FALSE(first->isOnBoard());
    // Its death: the square's award, then one per column (each a clear of
    // whole pieces at 60 each), in that call.
    ASSERT_LE(*marks[mark] + 4, awards.size());
    for (size_t i = *marks[mark]; i < *marks[mark] + 4; ++i) EXPECT_EQ(awards[i] % 60, 0) << i;
    checkCells();
}

TEST_F(BoardCombinationsTest, TwoSupersTakeEverythingAndTheLeaderTopsTheMinimumStack) {
    setUp({{3, 0, Pieces::LEVEL_S}, {4, 0, Pieces::LEVEL_S}}, {3, 0, 0}, {4, 0, 0});
    EXPECT_TRUE(board->combiningPieces());
    std::string all = removed();
    all[size_t(4 * 10 + 3)] = '#';
    EXPECT_EQ(removed(), all) << "every piece but the leader";
    EXPECT_EQ(board->get_profile()->get_level(), GameConfig::MIN_LEVEL);
    EXPECT_EQ(first->get_space_y(), GameConfig::MIN_LEVEL - 1);
    EXPECT_EQ(board->getPiece(3, 2), first.get());
    EXPECT_EQ(first->get_post_effect(), Pieces::POST_EFFECT_DEAD);
    const size_t mark = markRemoval(*first);
    tickUntilCalm();
    EXPECT_FALSE(first->isOnBoard());
    // Rows 1 to 3 of columns 2 to 4 around it: the stack is 3 rows high
    // again, so rows 1 and 2 hold five pieces and the incoming row none.
    ASSERT_LT(*marks[mark], awards.size());
    EXPECT_EQ(awards[*marks[mark]], 5 * 60);
    checkCells();
}

TEST_F(BoardCombinationsTest, TwoSupersWithAMinimumOfZeroKeepTheLeaderOnRowZero) {
    setUp({{3, 1, Pieces::LEVEL_S}, {4, 1, Pieces::LEVEL_S}}, {3, 1, 0}, {4, 1, 0});
    GameConfig::MIN_LEVEL = 0;
    EXPECT_TRUE(board->combiningPieces());
    EXPECT_EQ(first->get_space_y(), 0);
    EXPECT_EQ(board->getPiece(3, 0), first.get());
    EXPECT_EQ(board->get_profile()->get_level(), 0);
    tickUntilCalm();
    checkCells();
}

// The third super piece among the others explodes during the removal: its
// square runs a check pass that refills the stack at once, so the leader's
// place on the minimum stack already holds a new piece. They trade cells.
TEST_F(BoardCombinationsTest, ThirdSuperRefillsTheLeadersCell) {
    setUp({{3, 0, Pieces::LEVEL_S}, {4, 0, Pieces::LEVEL_S}, {7, 3, Pieces::LEVEL_S}}, {3, 0, 0}, {4, 0, 0});
    ASSERT_EQ(board->get_state(), GameSpace::STATE_NONE);
    EXPECT_TRUE(board->combiningPieces());
    EXPECT_EQ(board->getPiece(3, 2), first.get());
    EXPECT_EQ(first->get_space_y(), 2);
    // The piece that stood there took the leader's old cell.
    Pieces* moved = board->getPiece(3, 0);
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, first.get());
    checkCells();
    tickUntilCalm();
    checkCells();
}

}  // namespace
}  // namespace board_test
