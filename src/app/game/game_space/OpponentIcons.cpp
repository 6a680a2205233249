/*
 * Stores one random frame number that all portraits of a match share.
 */
#include "app/game/game_space/OpponentIcons.h"

#include "core/utils/MathUtils.h"

namespace app::game::game_space {

void OpponentIcons::calcIcon() { CURRENT_INDEX = core::utils::MathUtils::getRandom(0, TOTAL_ICONS); }

}  // namespace app::game::game_space
