/*
 * Moves a piece's picture in a straight line to a fixed point, one step on each board tick. The
 * target piece, if set, is only watched for leaving the board; its position is not followed.
 */
#include "app/game/game_space/EffectPointCollect.h"

#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "core/utils/MathUtils.h"

namespace app::game::game_space {

using core::events::Event;
using core::types::Ref;
using core::utils::MathUtils;

EffectPointCollect::EffectPointCollect() = default;
EffectPointCollect::~EffectPointCollect() = default;

void EffectPointCollect::constructor() { pieces_set = getChildByName("pieces_set"); }

void EffectPointCollect::setType(int slot) { Pieces::setIconByType(pieces_set.get(), slot); }

void EffectPointCollect::set_target_piece(const Ref<Pieces>& piece) { target_piece = piece; }

void EffectPointCollect::addToRoot(Event& e) {
    BaseEffect::addToRoot(e);
    if (game_space) addEvent(game_space.get(), GameSpace::EVENT_GAME_UPDATE, &EffectPointCollect::update);
}

void EffectPointCollect::update(Event&) {
    Ref<EffectPointCollect> self(this);
    const double step = SPEED * (1.0 / 60);
    const double x = get_x(), y = get_y();
    const double dist = MathUtils::getLength(x, y, target_point.x, target_point.y);
    // From a distance of 20 the ticks leave 12.5, then 5, and the third lands on the target. This
    // test also keeps a zero distance out of the division.
    if (dist > step) {
        set_x(x + (target_point.x - x) / dist * step);
        set_y(y + (target_point.y - y) / dist * step);
    } else {
        set_x(target_point.x);
        set_y(target_point.y);
    }
    // Exact comparison works because the last step copies the target's coordinates.
    if ((get_x() == target_point.x && get_y() == target_point.y) || (target_piece && !target_piece->isOnBoard())) remove();
}

}  // namespace app::game::game_space
