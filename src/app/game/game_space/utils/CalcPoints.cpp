/*
 * Pays a board's awards. The match, mega-piece and bag-bomb methods raise the combo and multiply
 * their base value by it, while extra pieces are paid by list length; both ways end in
 * `add_effect`, which credits the profile and may show a popup. The combo rises before
 * `add_effect` decides whether to pay, so an award that pays nothing still lengthens the chain.
 */
#include "app/game/game_space/utils/CalcPoints.h"

#include <algorithm>

#include "app/game/game_space/EffectPoints.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"
#include "core/utils/MathUtils.h"

namespace app::game::game_space::utils {

using app::profile::GameConfig;
using core::display::Clip;
using core::types::Point;
using core::types::Ref;

void CalcPoints::addMatch3(const PiecesList& one, const PiecesList& two) {
    ++combo;
    add_effect(one, two, GameConfig::MATCH_3 * combo);
}

void CalcPoints::addMatch4(const PiecesList& one, const PiecesList& two) {
    ++combo;
    add_effect(one, two, GameConfig::MATCH_4 * combo);
}

void CalcPoints::addMatch5(const PiecesList& one, const PiecesList& two) {
    ++combo;
    add_effect(one, two, GameConfig::MATCH_5 * combo);
}

void CalcPoints::addMegaPiece(Pieces* piece) {
    ++combo;
    add_effect({Ref<Pieces>(piece)}, {}, GameConfig::MEGA_PIECE * combo);
}

void CalcPoints::addBagBomb(Pieces* piece) {
    ++combo;
    add_effect({Ref<Pieces>(piece)}, {}, GameConfig::BAG_BOMB * combo);
}

void CalcPoints::addExtraPoints(const PiecesList& list) {
    // The size counts null and repeated entries too, unlike the mean place, which skips them.
    add_effect(list, {}, GameConfig::EXTRA_PIECE * int32_t(list.size()));
}

void CalcPoints::updateClearCombo() {
    if (combo != 0 && !game_space->isAnimation() && !game_space->isEffects()) combo = 0;
}

void CalcPoints::add_effect(const PiecesList& one, const PiecesList& two, int32_t value) {
    GameSpace& board = *game_space;
    if (!board.get_root() || !board.get_profile()) return;
    std::vector<Pieces*> gathered;
    // A piece in both lists, such as the corner of two crossing lines, weighs once in the mean;
    // one that has left this board is skipped.
    for (const PiecesList* list : {&one, &two})
        for (const auto& p : *list)
            if (p && p->get_game_space() == &board &&
                std::find(gathered.begin(), gathered.end(), p.get()) == gathered.end())
                gathered.push_back(p.get());
    if (gathered.empty()) return;
    double x = 0, y = 0;
    for (const Pieces* p : gathered) {
        x += p->get_x();
        y += p->get_y();
    }
    const auto n = double(gathered.size());
    // Credited before the effects check, so a board with effects off still scores.
    board.get_profile()->set_points(board.get_profile()->get_points() + value);
    if (!board.get_is_create_effects() || !board.get_layer() || !board.get_layer_effects_up()) return;
    // Pieces at x 0, 74 and 148 give 74, in the piece layer's coordinates, hence the conversion
    // through global ones.
    Point at(x / n, y / n);
    board.get_layer()->localToGlobal(at);
    board.get_layer_effects_up()->globalToLocal(at);
    auto popup = Clip::create<EffectPoints>();
    popup->setValue(value);
    popup->set_x(at.x);
    popup->set_y(at.y - core::utils::MathUtils::getRandomFloat(0, 74));
    board.get_layer_effects_up()->addChild(popup);
}

}  // namespace app::game::game_space::utils
