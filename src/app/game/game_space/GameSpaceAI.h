#pragma once
// The bot's board: a board that is headless (no display objects) and runs no
// builder of its own, so it gets the board's timeline through its base. It
// takes the two sides' states in exchange and hides itself.

#include "app/game/game_space/GameSpace.h"

namespace app::game::game_space {

class GameSpaceAI : public GameSpace {
    TOL_NODE_CLASS(GameSpaceAI)

public:
    void initProfile(const app::Game& game) override;

protected:
    GameSpaceAI() = default;
    void construct() override {
        set_abstractClass(true);
        GameSpace::construct();
    }
};

}  // namespace app::game::game_space
