#pragma once
// The opponent's portrait: one of `TOTAL_ICONS` frames, the same frame
// (`CURRENT_INDEX`) on every portrait of a match. The bot's board draws it
// once per match when it sets up its bot.

#include <cstdint>

#include "core/utils/Static.h"

namespace app::game::game_space {

class OpponentIcons {
public:
    static inline core::utils::Static<int32_t> TOTAL_ICONS{100};
    static inline core::utils::Static<int32_t> CURRENT_INDEX{0};

    // `CURRENT_INDEX` from the unseeded source: 0 to 99, the two end values
    // half as likely as the others.
    static void calcIcon();
};

}  // namespace app::game::game_space
