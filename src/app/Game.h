#pragma once
// The match screen of one match: the seed from which every seeded stream of
// the match starts, the two sides' states (`my_profile` for the local
// player, `opponent_profile` for the bot), the two boards and the end of the
// match.
//
// The seed: 0 when the bot is on at difficulty 0 (every such match starts
// from the same stack), else a draw from the unseeded source. Both boards
// take it in their `initProfile`, from this constructor.
//
// The end: the side-state events decide it (points reaching the target,
// a stack reaching `MAX_LEVEL`, the local clock reaching 0: my side tested
// first, a tie loses). The first end counts; any later one does nothing
// (an end can be reached again inside the chain that caused the first).
// A win pays 2 coins (1 after a reserve coin) through the player profile,
// capped there; every end adds one played game, unsaved.
//
// Leaving the root clears both sides' dispatchers of every listener and
// every disabled event, so nothing of the match is heard again.
//
//   auto game = Clip::create<Game>();            // the screen, from its builder
//   auto bare = Clip::create<Game>(seed);        // the state alone, no children

#include <cstdint>

#include "app/BasicFrame.h"
#include "app/profile/GameProfile.h"

namespace config {
class BaseRoot;
}
namespace app::game::game_space {
class GameSpace;
class GameSpaceAI;
}  // namespace app::game::game_space

namespace app {

class Game : public app::BasicFrame {
    TOL_NODE_CLASS(Game)

public:
    static constexpr const char* SOUND_WIN = "level_complete_01.mp3";
    static constexpr const char* SOUND_LOSE = "level_fail_02.mp3";
    static constexpr const char* SOUND_TIE = "level_tie_cue_01.mp3";

    // The seed rule for the bot switch and the player's bot difficulty; u a
    // draw in [0, 1).
    static uint32_t seedFor(bool botOn, int difficulty, double u);

    uint32_t get_random_seed() const { return random_seed; }
    const core::types::Ref<app::profile::GameProfile>& get_my_profile() const { return my_profile; }
    const core::types::Ref<app::profile::GameProfile>& get_opponent_profile() const { return opponent_profile; }
    app::game::game_space::GameSpace* get_game_space() const { return game_space.get(); }
    app::game::game_space::GameSpaceAI* get_game_space_ai() const { return game_space_ai.get(); }
    core::display::Clip* get_bottom_bar() const { return bottom_bar.get(); }
    // An end has run.
    bool get_is_end() const { return is_end; }

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    // The root's "event_stop": once, the match-start dialog and the music's
    // volume.
    void show_match_start(core::events::Event& e);
    void change_points(core::events::Event& e);
    void change_level(core::events::Event& e);
    void game_time_zero(core::events::Event& e);
    void game_win(bool knockout);
    void game_lose(bool knockout);
    // The match frame again: a fresh match screen.
    void restart();

protected:
    Game();
    // The seed and the two states only: no builder, no boards and no end
    // rules (a board on its own under it, for tools and tests).
    explicit Game(uint32_t seed);
    ~Game() override;
    void construct() override;
    void constructor();
    void resizeMode(int mode) override;

private:
    // Ends both boards, the player's first; false when an end has run.
    bool endBoards();
    void playJingle(const char* name);

    uint32_t random_seed = 0;
    bool bare = false;
    bool is_end = false;
    core::types::Ref<app::profile::GameProfile> my_profile;
    core::types::Ref<app::profile::GameProfile> opponent_profile;
    core::types::Ref<app::game::game_space::GameSpace> game_space;
    core::types::Ref<app::game::game_space::GameSpaceAI> game_space_ai;
    core::types::Ref<core::display::Clip> bottom_bar;
    core::types::Ref<config::BaseRoot> base_root;
};

}  // namespace app
