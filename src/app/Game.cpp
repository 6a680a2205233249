/*
 * Carries a match from set-up to its single end. Construction makes both side states, draws the
 * seed and hands the match to the boards. Once attached, point, level and clock events from those
 * states reach the rule handlers, which call game_win or game_lose. Both pass through endBoards(),
 * so only the first end stops the boards, records the result for the stars dialog and starts a
 * jingle. A bare match has the states and a given seed, and listens to nothing.
 */
#include "app/Game.h"

#include <cmath>

#include "app/dialogs/DialogStars.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/GameSpaceAI.h"
#include "app/profile/AppProfile.h"
#include "app/profile/GameConfig.h"
#include "config/BaseRoot.h"
#include "config/Structure.h"
#include "core/SoundData.h"
#include "core/events/EventDispatcher.h"
#include "core/utils/MathUtils.h"
#include "core/utils/Trace.h"

namespace app {

using app::game::game_space::GameSpace;
using app::game::game_space::GameSpaceAI;
using app::profile::GameConfig;
using app::profile::GameProfile;
using core::events::Event;
using core::events::Listener;
using core::types::make;
using core::types::Ref;

uint32_t Game::seedFor(bool botOn, int difficulty, double u) {
    if (botOn && difficulty == 0) return 0;
    // With u below 1 the result stays below 2147483647; u = 0.5 gives 1073741823.
    return uint32_t(std::floor(u * 2147483647.0));
}

Game::Game() = default;
Game::Game(uint32_t seed) : random_seed(seed), bare(true) {}
Game::~Game() = default;

void Game::construct() {
    // The builder has to run before constructor(), which looks up the boards and the bar by name.
    if (!bare) config::Structure::S_Game(this);
    BasicFrame::construct();
    constructor();
}

void Game::constructor() {
    my_profile = make<GameProfile>();
    opponent_profile = make<GameProfile>();
    if (bare) return;
    game_space = core::types::ref_cast<GameSpace>(getChildByName("game_space"));
    game_space_ai = core::types::ref_cast<GameSpaceAI>(getChildByName("game_space_ai"));
    bottom_bar = getChildByName("bottom_bar");
    if (!game_space || !game_space_ai) TRACE("Game: the match screen's timeline lacks a board");
    const Ref<config::BaseRoot>& root = config::BaseRoot::base_root;
    const int difficulty = root && root->app_profile ? root->app_profile->getAILevel() : 0;
    // The seed must be final before either initProfile call below, since the boards take it from
    // this object.
    random_seed = seedFor(GameConfig::AI_2_ENABLED, difficulty, core::utils::MathUtils::getRandomFloat(0, 1));
    if (game_space) game_space->initProfile(*this);
    if (game_space_ai) game_space_ai->initProfile(*this);
}

void Game::addToRoot(Event& e) {
    BasicFrame::addToRoot(e);
    // The state alone decides nothing.
    if (bare) return;
    for (const auto& p : {my_profile, opponent_profile}) {
        p->get_eventDispatcher()->addEventListener(GameProfile::EVENT_CHANGE_LEVEL, Listener::bind(this, &Game::change_level));
        p->get_eventDispatcher()->addEventListener(GameProfile::EVENT_CHANGE_POINTS, Listener::bind(this, &Game::change_points));
    }
    // Only the local player's clock can end the match; the opponent's is not listened to.
    my_profile->get_eventDispatcher()->addEventListener(GameProfile::EVENT_GAME_TIME_ZERO,
                                                        Listener::bind(this, &Game::game_time_zero));
    base_root = findParent<config::BaseRoot>();
    if (base_root) addEvent(base_root.get(), config::BaseRoot::EVENT_STOP, &Game::show_match_start);
}

void Game::removeFromRoot(Event& e) {
    // Detaching may drop the last outside reference, so this one keeps the object alive for the
    // lines that follow.
    Ref<Game> self(this);
    BasicFrame::removeFromRoot(e);
    // Every listener of the match, the boards' and the bars' included.
    my_profile->get_eventDispatcher()->clear();
    opponent_profile->get_eventDispatcher()->clear();
    base_root = nullptr;
}

void Game::show_match_start(Event&) {
    // Unsubscribing first makes this a one-time step, even if the root sends the event again.
    removeEvent(config::BaseRoot::EVENT_STOP);
    // The match-start dialog opens here once the dialog layer exists; it
    // releases the boards when it closes.
    core::SoundData::backgroundValue = 1;
}

void Game::change_points(Event&) {
    const int target = GameConfig::TARGET_POINTS;
    // The order settles a double finish: with both sides at the target, the local player wins.
    if (my_profile->get_points() >= target) game_win(true);
    else if (opponent_profile->get_points() >= target) game_lose(true);
}

void Game::change_level(Event&) {
    const int max = GameConfig::MAX_LEVEL;
    // Here the same order works the other way: with both stacks at the maximum, the local player
    // loses.
    if (my_profile->get_level() >= max) game_lose(true);
    else if (opponent_profile->get_level() >= max) game_win(true);
}

void Game::game_time_zero(Event&) {
    // Level points count as a loss, so 40 to 40 goes to game_lose.
    if (my_profile->get_points() > opponent_profile->get_points()) game_win(false);
    else game_lose(false);
}

bool Game::endBoards() {
    // Once only: a removal walk goes on paying awards after the first end,
    // and a push inside a chain can raise the level to the maximum then.
    if (is_end) return false;
    // Set before the boards are told, so that an end reached again from inside gameEnd() returns
    // false above.
    is_end = true;
    Ref<Game> self(this);
    // Local references keep both boards alive through the two calls, whatever those calls release.
    Ref<GameSpace> mine = game_space, bot = game_space_ai;
    if (mine) mine->gameEnd();
    if (bot) bot->gameEnd();
    return true;
}

void Game::game_win(bool knockout) {
    if (!endBoards()) return;
    const Ref<config::BaseRoot>& root = config::BaseRoot::base_root;
    if (root && root->app_profile) {
        auto& profile = *root->app_profile;
        profile.set_coins(profile.coins + (profile.reserve_game ? 1 : 2));
        ++profile.played_games;
    }
    // True when points or a full stack ended the match, false when the clock did.
    app::dialogs::DialogStars::KNOCKOUT = knockout;
    app::dialogs::DialogStars::WIN = 1;
    playJingle(SOUND_WIN);
}

void Game::game_lose(bool knockout) {
    if (!endBoards()) return;
    const Ref<config::BaseRoot>& root = config::BaseRoot::base_root;
    if (root && root->app_profile) ++root->app_profile->played_games;
    app::dialogs::DialogStars::KNOCKOUT = knockout;
    app::dialogs::DialogStars::WIN = 0;
    // Equal points choose the tie sound, whichever rule ended the match; the recorded result is
    // still a loss.
    playJingle(my_profile->get_points() == opponent_profile->get_points() ? SOUND_TIE : SOUND_LOSE);
}

void Game::playJingle(const char* name) {
    core::SoundData::TIME_CHANGE = 0.25;
    const Ref<config::BaseRoot>& root = config::BaseRoot::base_root;
    core::SoundData::playBackground(name, root ? root->get_theme_again() : nullptr);
}

void Game::restart() {
    // base_root is set only between attach and detach, so outside that span a restart does
    // nothing.
    if (base_root) base_root->setFrame(config::BaseRoot::FRAME_GAME);
}

void Game::resizeMode(int mode) {
    double boardY = 142.75, barY = 999;
    // Mode 1 has less height to use, so the boards move up to 107.75 and the bar to 823.
    if (mode == 1) {
        boardY -= 35;
        barY -= 176;
    }
    if (game_space) game_space->set_y(boardY);
    if (bottom_bar) bottom_bar->set_y(barY);
    // Copied from the player's board after it has moved, so the two boards stay level in both
    // modes.
    if (game_space_ai && game_space) game_space_ai->set_y(game_space->get_y());
}

}  // namespace app
