#pragma once
// A board's scorer and its combo: the length of the current chain of
// awards. Each match award and each mega-piece award raises the combo by one
// before its value is worked out, so the k-th award of a chain is worth k
// times its value; extra-pieces awards and combinations leave the combo as
// it is. The combo returns to 0 at every accepted swap request and at the
// end of every check pass that finds the board calm.

#include <cstdint>

#include "app/game/game_space/GameSpace.h"
#include "core/types/RefCounted.h"

namespace app::game::game_space::utils {

class CalcPoints : public core::types::RefCounted {
public:
    // Plain: the board owns its scorer.
    explicit CalcPoints(GameSpace* board) : game_space(board) {}

    void addMatch3(const PiecesList& one, const PiecesList& two);
    void addMatch4(const PiecesList& one, const PiecesList& two);
    void addMatch5(const PiecesList& one, const PiecesList& two);
    void addMegaPiece(Pieces* piece);
    void addBagBomb(Pieces* piece);
    // EXTRA_PIECE for each entry of the list; the combo stays.
    void addExtraPoints(const PiecesList& list);
    void clearCombo() { combo = 0; }
    // To 0 when the board is calm.
    void updateClearCombo();
    // The award: the side's points + value when any listed piece is still on
    // the board, with a popup at their mean place while effects are on.
    void add_effect(const PiecesList& one, const PiecesList& two, int32_t value);

    int get_combo() const { return combo; }

private:
    GameSpace* game_space;
    int combo = 0;
};

}  // namespace app::game::game_space::utils
