#pragma once
// The bot's board: a board that is headless (no display objects) and runs no
// builder of its own, so it gets the board's timeline through its base. It
// takes the two sides' states in exchange and hides itself.
//
// The player's bot difficulty comes from the root's player profile; without
// a root (a board on its own) it is 0.

#include "app/game/game_space/GameSpace.h"

namespace app::game::game_space {

class GameSpaceAI : public GameSpace {
    TOL_NODE_CLASS(GameSpaceAI)

public:
    void initProfile(const app::Game& game) override;
    // With `AI_2_ENABLED`: draws the opponent's portrait and makes the bot
    // with the `AI_2_` values, its delays (and at difficulty 4 its weights
    // and push count) taken from the player's bot difficulty.
    void initAI() override;

    struct Difficulty {
        double delay_min, delay_max;
    };
    // The delays of difficulties 0 to 4 (outside: those of 0).
    static Difficulty difficulty(int level);

protected:
    GameSpaceAI() = default;
    void construct() override {
        set_abstractClass(true);
        GameSpace::construct();
    }
};

}  // namespace app::game::game_space
