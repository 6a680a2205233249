#pragma once
// The burst where a piece was removed: a counted effect that shows one frame
// more on each tick of its board (so it halts while the board is paused)
// and removes itself on its last frame, holding the board for 18 ticks.

#include "app/game/game_space/BaseEffect.h"
#include "config/Structure.h"

namespace app::game::game_space {

class EffectDelete : public BaseEffect {
    TOL_NODE(EffectDelete, BaseEffect, config::Structure::S_EffectDelete)

public:
    void addToRoot(core::events::Event& e) override;
    // The board's "game_update".
    void update(core::events::Event& e);

protected:
    EffectDelete() = default;
    void constructor();
};

}  // namespace app::game::game_space
