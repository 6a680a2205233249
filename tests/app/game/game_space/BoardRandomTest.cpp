// Random play against the board's invariants: over many seeds and tunings,
// random arrivals, pushes, removals, specials, combinations and effects,
// interleaved with ticks. After every step each cell's piece holds that
// cell, every piece on the board holds a cell inside the grid, the moving
// list holds only pieces on the board, and the level stays within its
// tuned bounds; the board's teardown then leaves nothing behind (the
// sanitizer build checks the memory).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/EffectDelete.h"
#include "core/types/RandomGenerator.h"

namespace board_test {
namespace {

using app::game::game_space::EffectDelete;

class BoardRandomTest : public BoardFixture {
protected:
    Pieces* anyPiece(core::types::RandomGenerator& r) {
        const auto all = board->get_all_pieces(nullptr);
        return all.empty() ? nullptr : all[size_t(r.getRange(0, int32_t(all.size())))].get();
    }
    void checkAll(int minLevel, int maxLevel, const std::string& step) {
        SCOPED_TRACE(step);
        checkCells();
        for (const auto& p : board->get_move_pieces()) EXPECT_TRUE(p->isOnBoard());
        const int level = board->get_profile()->get_level();
        EXPECT_GE(level, minLevel);
        EXPECT_LE(level, std::max(minLevel, maxLevel));
        for (int i = 0; i < board->get_layer()->get_numChildren(); ++i) {
            auto p = core::types::ref_cast<Pieces>(board->get_layer()->getChildAt(i));
            if (!p || !p->isOnBoard()) continue;
            EXPECT_GE(p->get_space_y(), 0);
            EXPECT_LT(p->get_space_y(), GameSpace::COUNT_IN_HEIGHT);
        }
    }
};

TEST_F(BoardRandomTest, RandomPlayKeepsEveryPieceInItsOwnCell) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        core::types::RandomGenerator r(seed * 7919);
        const int minLevel = r.getRange(0, 11);
        const int maxLevel = r.getRange(6, 15);
        GameConfig::reset();
        GameConfig::MIN_LEVEL = minLevel;
        GameConfig::MAX_LEVEL = maxLevel;
        makeBoard(seed);
        release();
        for (int step = 0; step < 120 && !HasFailure(); ++step) {
            const int op = r.getRange(0, 9);
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                               std::to_string(op);
            switch (op) {
                case 0:
                    receive(r.getRange(0, 6));
                    break;
                case 1:
                    board->addPiecesLine();
                    break;
                case 2:
                    if (Pieces* p = anyPiece(r)) p->remove();
                    break;
                case 3:
                    if (Pieces* p = anyPiece(r)) p->setLevel(r.getRange(1, 5), true);
                    break;
                case 4: {
                    Pieces* a = anyPiece(r);
                    Pieces* b = a ? board->getPiece(a->get_space_x() + 1, a->get_space_y()) : nullptr;
                    if (a && b) {
                        board->setChangePieces(Ref<Pieces>(a), Ref<Pieces>(b));
                        board->combiningPieces();
                        board->setChangePieces(nullptr, nullptr);
                    }
                    break;
                }
                case 5:
                    board->get_layer_effects_down()->addChild(Clip::create<EffectDelete>());
                    break;
                case 6:
                    if (Pieces* p = anyPiece(r)) p->setSpaceXY(r.getRange(-2, 11), r.getRange(-2, 12));
                    break;
                default:
                    tick(r.getRange(1, 20));
                    break;
            }
            checkAll(minLevel, maxLevel, what);
        }
        tickUntilCalm();
        checkAll(minLevel, maxLevel, "seed " + std::to_string(seed) + " at calm");
        root->removeChild(game);
        EXPECT_EQ(board->getPiece(0, 0), nullptr);
    }
}

}  // namespace
}  // namespace board_test
