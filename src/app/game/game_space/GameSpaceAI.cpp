/*
 * Sets up the bot's board by letting the base board take the two sides' profiles and then
 * exchanging them, so that its play runs on the opponent's state. initAI later builds the bot from
 * the configured values, with delays looked up by the player's difficulty.
 */
#include "app/game/game_space/GameSpaceAI.h"

#include "app/Game.h"
#include "app/game/game_space/GameAI.h"
#include "app/game/game_space/OpponentIcons.h"
#include "app/profile/AppProfile.h"
#include "app/profile/GameConfig.h"
#include "config/BaseRoot.h"

namespace app::game::game_space {

using app::profile::GameConfig;
using core::types::Array;
using core::types::make;
using core::types::Ref;

void GameSpaceAI::initProfile(const app::Game& game) {
    GameSpace::initProfile(game);
    std::swap(profile, enemy_profile);
    set_visible(false);
}

GameSpaceAI::Difficulty GameSpaceAI::difficulty(int level) {
    static constexpr Difficulty TABLE[] = {{8, 10}, {6, 10}, {4, 7}, {1, 3}, {0.001, 0.001}};
    return level >= 0 && level <= 4 ? TABLE[level] : TABLE[0];
}

void GameSpaceAI::initAI() {
    if (!GameConfig::AI_2_ENABLED) return;
    Ref<Array> weights = GameConfig::AI_2_CHANCE_CHOICE;
    int max_cant_find = GameConfig::AI_2_MAX_CANT_FIND;
    OpponentIcons::calcIcon();
    const Ref<config::BaseRoot>& root = config::BaseRoot::base_root;
    const int level = root && root->app_profile ? root->app_profile->getAILevel() : 0;
    const Difficulty d = difficulty(level);
    if (level == 4) {
        // Only difficulty 4 replaces the configured weights and count; 0 to 3 keep both and differ
        // in their delays alone, from 8 to 10 down to 1 to 3.
        weights = Array::of({1, 100, 1000, 10000, 100000});
        max_cant_find = 0;
    }
    game_ai = make<GameAI>(this, weights, d.delay_min, d.delay_max, max_cant_find, GameConfig::AI_2_FORWARD_STEPS,
                           GameConfig::AI_2_TRY_VARIANTS);
}

}  // namespace app::game::game_space
