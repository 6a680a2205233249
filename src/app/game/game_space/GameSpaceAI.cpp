#include "app/game/game_space/GameSpaceAI.h"

#include "app/Game.h"

namespace app::game::game_space {

void GameSpaceAI::initProfile(const app::Game& game) {
    GameSpace::initProfile(game);
    std::swap(profile, enemy_profile);
    set_visible(false);
}

}  // namespace app::game::game_space
