#pragma once
// A counted board effect: while it is attached it is in its board's list of
// effects, and the board is not calm. The board dispatches "effect_start"
// when the first is attached and "effect_stop" when the last is removed.
// Leaving the root together with its board (the match screen goes), an
// effect only forgets its board: no "effect_stop".

#include "core/display/common/Node.h"

namespace app::game::game_space {

class GameSpace;

class BaseEffect : public core::display::common::Node {
    TOL_NODE(BaseEffect, core::display::common::Node)

public:
    // Its nearest board ancestor while attached, else null.
    GameSpace* get_game_space() const { return game_space.get(); }

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;

protected:
    BaseEffect();
    ~BaseEffect() override;

    core::types::Ref<GameSpace> game_space;
};

}  // namespace app::game::game_space
